// The caches with a reverse lookup (the owner and occupant caches): an id value per element
// with the sentinel -1, which Set refuses, and a reverse lookup from value to elements.
#include "CacheTraits.h"
#include "ExpectedWarning.h"
#include "WarningSinks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zavo::testing
{
namespace
{

// Runs every test against each kind in ReverseLookupCaches, through the kind's interface, and
// checks both what the table holds and which warnings were captured. Get is overloaded on its
// argument: an ElementId asks for that element's value, a long long asks for the elements holding
// that value. The table is a hash map with no fixed iteration order, so tests either derive the
// expected order from the map itself or sort the ids before comparing.
template <class Traits> class ReverseLookupCacheTest : public ::testing::Test
{
protected:
    // Returns the elements that iterating over GetAll() meets with `value`, in that order.
    std::vector<ElementId> IterationOrderOf(long long value) const
    {
        std::vector<ElementId> elements;
        elements.reserve(api.GetAll().size());
        for (const auto& [element, stored] : api.GetAll())
        {
            // Compares the raw stored value with no exception for the sentinel, so for -1 this
            // would list entries that the reverse lookup leaves out.
            if (stored == value)
            {
                elements.push_back(element);
            }
        }
        return elements;
    }

    static std::vector<std::int64_t> Sorted(const std::vector<ElementId>& elements)
    {
        std::vector<std::int64_t> values;
        values.reserve(elements.size());
        for (const ElementId& element : elements)
        {
            values.push_back(element.AsInt64());
        }
        std::sort(values.begin(), values.end());
        return values;
    }

    // Declared before the cache, so it exists before the cache is constructed and is destroyed
    // after it.
    WarningCapture warnings;
    typename Traits::Cache cache;
    typename Traits::Interface& api = cache;
};

TYPED_TEST_SUITE(ReverseLookupCacheTest, ReverseLookupCaches);

TYPED_TEST(ReverseLookupCacheTest, SentinelIsRefusedWithAWarningAndKeepsTheEntry)
{
    this->api.Set(ElementId(7), 42);
    this->api.Set(ElementId(7), 43);
    // Replacing 42 with 43 is silent; only this call warns, and 43 survives it.
    this->api.Set(ElementId(7), -1);
    EXPECT_EQ(this->api.Get(ElementId(7)), 43);
    EXPECT_EQ(this->warnings.Warnings(),
              std::vector{ExpectedWarning<TypeParam>("Set", TypeParam::kRefusedValueMessage)});
}

TYPED_TEST(ReverseLookupCacheTest, InvalidIdWithTheSentinelWarnsOnlyOfTheId)
{
    // Both arguments are unacceptable, yet exactly one warning is expected: the id is judged
    // before the value.
    this->api.Set(ElementId(-2), -1);
    EXPECT_EQ(this->warnings.Warnings(),
              std::vector{ExpectedWarning<TypeParam>("Set", kInvalidIdMessage)});
    EXPECT_TRUE(this->api.GetAll().empty());
}

TYPED_TEST(ReverseLookupCacheTest, OtherNegativeValuesAreStoredAndFound)
{
    // Only -1 is refused, so a check for any negative value would break this test.
    this->api.Set(ElementId(7), -5);
    EXPECT_EQ(this->api.Get(ElementId(7)), -5);
    EXPECT_EQ(this->api.Get(-5LL), Ids({7}));
    EXPECT_TRUE(this->warnings.Warnings().empty());
}

TYPED_TEST(ReverseLookupCacheTest, BatchSetWarnsPerEntryInTheArgumentsIterationOrder)
{
    const ElementMap<long long> values{{ElementId(7), 1}, {ElementId(-3), 2}, {ElementId(9), -1}};
    std::vector<DebugWarning> expected;
    // Walks the same map object that is passed to Set, because an equal map could iterate
    // differently. Here 7 is stored silently, -3 gives the id warning and 9 the refused-value
    // warning, in whichever order the map yields them.
    for (const auto& [element, value] : values)
    {
        if (element.AsInt64() < 0)
        {
            expected.push_back(ExpectedWarning<TypeParam>("Set", kInvalidIdMessage));
        }
        else if (value == -1)
        {
            expected.push_back(ExpectedWarning<TypeParam>("Set", TypeParam::kRefusedValueMessage));
        }
    }
    this->api.Set(values);
    EXPECT_EQ(this->api.GetAll(), (ElementMap<long long>{{ElementId(7), 1}}));
    EXPECT_EQ(this->warnings.Warnings(), expected);
}

TYPED_TEST(ReverseLookupCacheTest, ReverseLookupListsMatchesInTheMapsIterationOrder)
{
    this->api.Set(ElementMap<long long>{{ElementId(7), 42},
                                        {ElementId(9), 42},
                                        {ElementId(11), 43},
                                        {ElementId(13), 42},
                                        {ElementId(15), 43}});

    const std::vector<ElementId> found = this->api.Get(42LL);
    EXPECT_EQ(found, this->IterationOrderOf(42));
    // Pins the actual ids, independently of the helper that gave the expected order.
    EXPECT_EQ(this->Sorted(found), (std::vector<std::int64_t>{7, 9, 13}));
    EXPECT_TRUE(this->api.Get(44LL).empty());
    EXPECT_TRUE(this->warnings.Warnings().empty());
}

TYPED_TEST(ReverseLookupCacheTest, ReverseLookupReadsEntriesWrittenThroughGetAll)
{
    // Writing through the table GetAll returns bypasses Set's checks, which is how a negative id
    // and a stored sentinel get in. The lookup of 42 still reports -3, while element 5 is not
    // found under -1.
    this->api.GetAll()[ElementId(-3)] = 42;
    this->api.GetAll()[ElementId(5)] = -1;
    this->api.Set(ElementId(4), 42);
    EXPECT_EQ(this->Sorted(this->api.Get(42LL)), (std::vector<std::int64_t>{-3, 4}));
    EXPECT_TRUE(this->api.Get(-1LL).empty()) << "the sentinel never matches";
}

TYPED_TEST(ReverseLookupCacheTest, AfterClearNothingIsFound)
{
    this->api.Set(ElementId(7), 42);
    this->api.Clear();
    EXPECT_EQ(this->api.Get(ElementId(7)), -1);
    EXPECT_TRUE(this->api.Get(42LL).empty());
}

} // namespace
} // namespace zavo::testing
