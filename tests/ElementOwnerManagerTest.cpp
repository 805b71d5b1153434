// What the owner cache has that the other caches do not share: no move members.
#include "ElementOwnerManager.h"

#include <gtest/gtest.h>

#include <utility>

namespace zavo
{
namespace
{

TEST(ElementOwnerManagerTest, ConstructionFromAnRvalueCopiesAndKeepsTheSource)
{
    ElementOwnerManager source;
    source.Set(ElementId(7), 42);
    // The class has no move members, so both of these copy.
    ElementOwnerManager target(std::move(source)); // NOLINT(performance-move-const-arg)
    EXPECT_EQ(target.Get(ElementId(7)), 42);
    EXPECT_EQ(source.Get(ElementId(7)), 42); // NOLINT(bugprone-use-after-move): no move members

    ElementOwnerManager assigned;
    assigned = std::move(target); // NOLINT(performance-move-const-arg)
    EXPECT_EQ(assigned.Get(ElementId(7)), 42);
    EXPECT_EQ(target.Get(ElementId(7)), 42); // NOLINT(bugprone-use-after-move)
}

} // namespace
} // namespace zavo
