// The version cache: what only it does (every value is storable, -1 included). Its filling
// batch Get is tested with the other kinds' in suites/FillingGetTest.cpp.
#include "CacheTraits.h"
#include "WarningExpectations.h"
#include "WarningSinks.h"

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

} // namespace
} // namespace zavo::testing
