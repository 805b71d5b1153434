// Copying and moving caches: the kinds with move members (the occupant and edit-privilege
// caches) move; the others (the owner and version caches) copy an rvalue source, which keeps
// its entries.
#include "CacheTraits.h"

#include "zavo/WeakReferenceable.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace zavo::testing
{
namespace
{

template <class Traits> class MovableCacheTest : public ::testing::Test
{
};
TYPED_TEST_SUITE(MovableCacheTest, MovableCaches);

TYPED_TEST(MovableCacheTest, MoveConstructionTakesEverythingAndLeavesTheSourceNew)
{
    typename TypeParam::Cache source;
    TypeParam::Fill(source, 7);
    const auto before = TypeParam::Snapshot(source);

    typename TypeParam::Cache target(std::move(source));
    EXPECT_EQ(TypeParam::Snapshot(target), before);
    EXPECT_EQ(TypeParam::Snapshot(source), // NOLINT(bugprone-use-after-move)
              TypeParam::Snapshot(typename TypeParam::Cache{}));

    TypeParam::Fill(source, 9); // still usable
    EXPECT_EQ(TypeParam::Snapshot(target), before);
}

// A vector that grows moves its elements only if their move constructor is noexcept, and
// copies them otherwise; moved, a cache's table keeps its nodes.
TYPED_TEST(MovableCacheTest, AGrowingVectorMovesItsCachesInsteadOfCopyingThem)
{
    static_assert(std::is_nothrow_move_constructible_v<typename TypeParam::Cache>);
    std::vector<typename TypeParam::Cache> caches(1);
    while (caches.size() < caches.capacity())
    {
        caches.emplace_back();
    }
    TypeParam::Fill(caches.front(), 7);
    const auto before = TypeParam::Snapshot(caches.front());
    const auto* const entry = &*caches.front().GetAll().begin();
    const auto capacity = caches.capacity();

    caches.emplace_back();
    ASSERT_GT(caches.capacity(), capacity);
    EXPECT_EQ(&*caches.front().GetAll().begin(), entry);
    EXPECT_EQ(TypeParam::Snapshot(caches.front()), before);
}

TYPED_TEST(MovableCacheTest, MoveAssignmentDiscardsTheTargetsEntriesThroughTheBaseAssignment)
{
    typename TypeParam::Cache source;
    typename TypeParam::Cache target;
    TypeParam::Fill(source, 7);
    TypeParam::Fill(target, 8);
    const auto expected = TypeParam::Snapshot(source);

    const auto baseAssignments = WeakReferenceable::CopyAssignmentCount();
    EXPECT_EQ(&(target = std::move(source)), &target);
    EXPECT_EQ(WeakReferenceable::CopyAssignmentCount(), baseAssignments + 1);
    EXPECT_EQ(TypeParam::Snapshot(target), expected);
    EXPECT_EQ(TypeParam::Snapshot(source), // NOLINT(bugprone-use-after-move)
              TypeParam::Snapshot(typename TypeParam::Cache{}));
}

TYPED_TEST(MovableCacheTest, SelfMoveAndSelfCopyLeaveEverythingInPlace)
{
    typename TypeParam::Cache cache;
    TypeParam::Fill(cache, 7);
    TypeParam::Fill(cache, 8);
    const auto before = TypeParam::Snapshot(cache);
    typename TypeParam::Cache& alias = cache;

    cache = std::move(alias);
    EXPECT_EQ(TypeParam::Snapshot(cache), before);
    cache = alias; // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(TypeParam::Snapshot(cache), before);
}

template <class Traits> class CopyOnlyCacheTest : public ::testing::Test
{
};
TYPED_TEST_SUITE(CopyOnlyCacheTest, CopyOnlyCaches);

TYPED_TEST(CopyOnlyCacheTest, AnRvalueSourceIsCopiedAndKeepsItsEntries)
{
    typename TypeParam::Cache source;
    TypeParam::Fill(source, 7);
    const auto before = TypeParam::Snapshot(source);

    // No move members: both of these bind to the copy forms.
    typename TypeParam::Cache constructed(std::move(source)); // NOLINT(performance-move-const-arg)
    EXPECT_EQ(TypeParam::Snapshot(constructed), before);
    EXPECT_EQ(TypeParam::Snapshot(source), before); // NOLINT(bugprone-use-after-move)

    typename TypeParam::Cache assigned;
    TypeParam::Fill(assigned, 8);
    assigned = std::move(constructed); // NOLINT(performance-move-const-arg)
    EXPECT_EQ(TypeParam::Snapshot(assigned), before);
    EXPECT_EQ(TypeParam::Snapshot(constructed), before); // NOLINT(bugprone-use-after-move)
}

} // namespace
} // namespace zavo::testing
