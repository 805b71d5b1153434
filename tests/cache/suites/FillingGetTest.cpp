// The batch Get that fills the caller's map, Get(elements, out), of every kind that has it
// (the version and edit-privilege caches): what it leaves in the map, what it answers where
// the kind's form answers, the cache's own table given as the map, and the single Get it
// reaches through its slot.
#include "CacheTraits.h"
#include "WarningSinks.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace zavo::testing
{
namespace
{

template <class Traits> class FillingGetTest : public ::testing::Test
{
protected:
    using Interface = typename Traits::Interface;
    using Value = typename Traits::Value;
    using Map = ElementMap<Value>;

    /// Whether the kind's filling Get answers: the edit-privilege cache's answers whether
    /// every valid listed element is editable; the version cache's answers nothing.
    static constexpr bool kAnswers = !std::is_void_v<decltype(std::declval<const Interface&>().Get(
        std::declval<const std::vector<ElementId>&>(), std::declval<Map&>()))>;

    /// Fills `out` with the answers for `elements`; where the kind's form answers, expects
    /// `answer` of it.
    static void FillExpecting(const Interface& cache, const std::vector<ElementId>& elements,
                              Map& out, bool answer, const char* name)
    {
        if constexpr (kAnswers)
        {
            EXPECT_EQ(cache.Get(elements, out), answer) << name;
        }
        else
        {
            cache.Get(elements, out);
        }
    }

    static Value S(int index) { return Traits::Sample(index); }

    WarningCapture warnings;
    typename Traits::Cache cache;
    Interface& api = cache;
};

TYPED_TEST_SUITE(FillingGetTest, FillingBatchGetCaches);

// Each case's `answer` is what a form that answers gives: whether every valid listed element
// holds true. Sample 1 is false where the values are flags, so a list with 9 answers false.
TYPED_TEST(FillingGetTest, LeavesTheCallersMapAloneOnlyForAnEmptyList)
{
    using Map = typename TestFixture::Map;
    constexpr auto kNotFound = TypeParam::kNotFound;
    this->api.Set(ElementId(7), this->S(0));
    this->api.Set(ElementId(9), this->S(1));
    struct Case
    {
        const char* name;
        std::vector<ElementId> ids;
        Map before;
        bool answer;
        Map after;
    };
    const Case cases[] = {
        {"empty list", {}, {{ElementId(9), this->S(2)}}, true, {{ElementId(9), this->S(2)}}},
        {"invalid ids only", Ids({-1, -2}), {{ElementId(9), this->S(2)}}, true, {}},
        {"hit and miss",
         Ids({7, 8}),
         {{ElementId(9), this->S(2)}, {ElementId(7), this->S(1)}},
         false,
         {{ElementId(7), this->S(0)}, {ElementId(8), kNotFound}}},
        {"hit and miss into an empty map",
         Ids({7, 8}),
         {},
         false,
         {{ElementId(7), this->S(0)}, {ElementId(8), kNotFound}}},
        {"duplicates and invalid", Ids({7, -3, 7}), {}, true, {{ElementId(7), this->S(0)}}},
        {"duplicates and invalid over other entries",
         Ids({7, -3, 7}),
         {{ElementId(1), this->S(0)}},
         true,
         {{ElementId(7), this->S(0)}}},
        {"both stored",
         Ids({9, 7}),
         {},
         false,
         {{ElementId(9), this->S(1)}, {ElementId(7), this->S(0)}}},
    };
    for (const Case& c : cases)
    {
        Map answers = c.before;
        this->FillExpecting(this->api, c.ids, answers, c.answer, c.name);
        EXPECT_EQ(answers, c.after) << c.name;
    }
    if constexpr (TypeParam::kReturningBatchGet)
    {
        EXPECT_EQ(std::as_const(this->api).Get(Ids({7, 8, -3, 7})),
                  (Map{{ElementId(7), this->S(0)}, {ElementId(8), kNotFound}}));
    }
    EXPECT_TRUE(this->warnings.Warnings().empty());
}

// The table handed back as the caller's map: the answer and every entry are those a
// distinct map gets, read from the table as it was before the call. Element 8 holds sample
// 1, false where the values are flags: a list with 8 answers false.
TYPED_TEST(FillingGetTest, IntoItsOwnTableAnswersAsIntoADistinctMap)
{
    using Map = typename TestFixture::Map;
    struct Case
    {
        const char* name;
        std::vector<ElementId> ids;
        bool answer;
        Map after;
    };
    const Case cases[] = {
        {"some stored",
         Ids({7, 8}),
         false,
         {{ElementId(7), this->S(0)}, {ElementId(8), this->S(1)}}},
        {"some stored, reordered",
         Ids({8, 7}),
         false,
         {{ElementId(7), this->S(0)}, {ElementId(8), this->S(1)}}},
        {"every stored, reordered",
         Ids({9, 8, 7}),
         false,
         {{ElementId(7), this->S(0)}, {ElementId(8), this->S(1)}, {ElementId(9), this->S(2)}}},
        {"samples 0 and 2 stored",
         Ids({7, 9}),
         true,
         {{ElementId(7), this->S(0)}, {ElementId(9), this->S(2)}}},
        {"absent, duplicate and invalid",
         Ids({7, -1, 10, 7}),
         false,
         {{ElementId(7), this->S(0)}, {ElementId(10), TypeParam::kNotFound}}},
        {"invalid ids only", Ids({-1}), true, {}},
    };
    for (const Case& c : cases)
    {
        typename TypeParam::Cache own;
        typename TypeParam::Interface& ownApi = own;
        ownApi.Set(Map{
            {ElementId(7), this->S(0)}, {ElementId(8), this->S(1)}, {ElementId(9), this->S(2)}});
        if constexpr (TypeParam::kLockGroups)
        {
            ownApi.SetElementsLock(L"A", Ids({7}));
        }
        Map distinct = ownApi.GetAll();
        distinct.max_load_factor(0.5F);
        this->FillExpecting(ownApi, c.ids, distinct, c.answer, c.name);
        this->FillExpecting(ownApi, c.ids, ownApi.GetAll(), c.answer, c.name);
        EXPECT_EQ(ownApi.GetAll(), c.after) << c.name;
        EXPECT_EQ(distinct, c.after) << c.name;
        EXPECT_EQ(distinct.max_load_factor(), 0.5F) << c.name << ": the caller's setting stays";
        if constexpr (TypeParam::kLockGroups)
        {
            EXPECT_EQ(ownApi.GetAllElementsLock(), (ElementLockGroupMap{{L"A", Ids({7})}}))
                << c.name;
        }
    }
    EXPECT_TRUE(this->warnings.Warnings().empty());
}

TYPED_TEST(FillingGetTest, CallsTheSingleGetThroughItsSlot)
{
    CountingCache<typename TypeParam::Cache, typename TestFixture::Value> counting;
    typename TestFixture::Map answers;
    static_cast<const typename TypeParam::Interface&>(counting).Get(Ids({1, -1, 2, 2}), answers);
    EXPECT_EQ(counting.gets, 3);
}

} // namespace
} // namespace zavo::testing
