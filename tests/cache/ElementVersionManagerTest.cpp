// The version cache: what only it does (every value is storable, -1 included, and the batch Get
// has a form that fills the caller's map), and the shared suites it runs.
#include "CacheTraits.h"
#include "WarningExpectations.h"
#include "WarningSinks.h"
#include "suites/CacheConventionsSuite.h"
#include "suites/CacheSpecialMembersSuite.h"

#include <gtest/gtest.h>

#include <limits>

namespace zavo::testing
{
namespace
{

class ElementVersionManagerTest : public ::testing::Test
{
protected:
    WarningCapture warnings;
    ElementVersionManager cache;
    IElementVersionManager& api = cache;
};

TEST_F(ElementVersionManagerTest, EveryVersionIsStoredAsGivenMinusOneIncluded)
{
    for (const int version :
         {-1, 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 3, 2})
    {
        api.Set(ElementId(7), version);
        EXPECT_EQ(api.Get(ElementId(7)), version);
        EXPECT_EQ(api.GetAll().at(ElementId(7)), version);
    }
    api.Set(ElementId(7), -1);
    EXPECT_EQ(api.GetAll().count(ElementId(7)), 1U) << "-1 is an entry, unlike an absent one";
    api.Delete(ElementId(7));
    EXPECT_TRUE(api.GetAll().empty());
    EXPECT_TRUE(warnings.Warnings().empty());
}

TEST_F(ElementVersionManagerTest, BatchSetStoresMinusOneAndWarnsOnlyOfInvalidIds)
{
    api.Set(ElementMap<int>{{ElementId(7), 1}, {ElementId(-3), 2}, {ElementId(9), -1}});
    EXPECT_EQ(api.GetAll(), (ElementMap<int>{{ElementId(7), 1}, {ElementId(9), -1}}));
    EXPECT_EQ(warnings.Messages(), std::vector<std::wstring>{kInvalidIdMessage});
}

TEST_F(ElementVersionManagerTest, FillingGetLeavesTheCallersMapAloneOnlyForAnEmptyList)
{
    api.Set(ElementId(7), 3);
    struct Case
    {
        const char* name;
        std::vector<ElementId> ids;
        ElementMap<int> before;
        ElementMap<int> after;
    };
    const Case cases[] = {
        {"empty list", {}, {{ElementId(9), 5}}, {{ElementId(9), 5}}},
        {"invalid ids only", Ids({-1, -2}), {{ElementId(9), 5}}, {}},
        {"hit and miss",
         Ids({7, 8}),
         {{ElementId(9), 5}, {ElementId(7), 0}},
         {{ElementId(7), 3}, {ElementId(8), -1}}},
        {"duplicates and invalid", Ids({7, -3, 7}), {}, {{ElementId(7), 3}}},
    };
    for (const Case& c : cases)
    {
        ElementMap<int> versions = c.before;
        api.Get(c.ids, versions);
        EXPECT_EQ(versions, c.after) << c.name;
    }
    EXPECT_EQ(api.Get(Ids({7, 8, -3, 7})),
              (ElementMap<int>{{ElementId(7), 3}, {ElementId(8), -1}}));
    EXPECT_TRUE(warnings.Warnings().empty());
}

// The table handed back as the caller's map: every answer is the one a distinct map gets,
// read from the table as it was before the call.
TEST_F(ElementVersionManagerTest, FillingGetIntoItsOwnTableAnswersAsIntoADistinctMap)
{
    struct Case
    {
        const char* name;
        std::vector<ElementId> ids;
        ElementMap<int> after;
    };
    const Case cases[] = {
        {"some stored", Ids({7, 8}), {{ElementId(7), 3}, {ElementId(8), 4}}},
        {"every stored, reordered",
         Ids({9, 8, 7}),
         {{ElementId(7), 3}, {ElementId(8), 4}, {ElementId(9), 5}}},
        {"absent, duplicate and invalid",
         Ids({7, -1, 10, 7}),
         {{ElementId(7), 3}, {ElementId(10), -1}}},
        {"invalid ids only", Ids({-1}), {}},
    };
    for (const Case& c : cases)
    {
        ElementVersionManager own;
        IElementVersionManager& ownApi = own;
        ownApi.Set(ElementMap<int>{{ElementId(7), 3}, {ElementId(8), 4}, {ElementId(9), 5}});
        ElementMap<int> distinct = ownApi.GetAll();
        distinct.max_load_factor(0.5F);
        ownApi.Get(c.ids, distinct);
        ownApi.Get(c.ids, ownApi.GetAll());
        EXPECT_EQ(ownApi.GetAll(), c.after) << c.name;
        EXPECT_EQ(distinct, c.after) << c.name;
        EXPECT_EQ(distinct.max_load_factor(), 0.5F) << c.name << ": the caller's setting stays";
    }
    EXPECT_TRUE(warnings.Warnings().empty());
}

TEST_F(ElementVersionManagerTest, FillingGetCallsTheSingleGetThroughItsSlot)
{
    CountingCache<ElementVersionManager, int> counting;
    ElementMap<int> versions;
    static_cast<const IElementVersionManager&>(counting).Get(Ids({1, -1, 2, 2}), versions);
    EXPECT_EQ(counting.gets, 3);
}

// The shared suites this class runs follow from its description.
static_assert(!VersionTraits::kReverseLookup && !VersionTraits::kMoveMembers);
INSTANTIATE_TYPED_TEST_SUITE_P(Version, CacheConventionsTest, ::testing::Types<VersionTraits>);
INSTANTIATE_TYPED_TEST_SUITE_P(Version, CopyOnlyCacheTest, ::testing::Types<VersionTraits>);

} // namespace
} // namespace zavo::testing
