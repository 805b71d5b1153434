// The behaviour every cache class shares, run against each class through its platform
// interface.
#include "CacheTraits.h"
#include "ExpectedWarning.h"
#include "StartGate.h"
#include "WarningSinks.h"

#include "CollaborationCache/internal/CacheOperations.h"

#include "zavo/UniqueString.h"
#include "zavo/WeakReferenceable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zavo::testing
{
namespace
{

template <class Traits> class CacheConventionsTest : public ::testing::Test
{
protected:
    using Cache = typename Traits::Cache;
    using Interface = typename Traits::Interface;
    using Value = typename Traits::Value;

    static Value S(int index) { return Traits::Sample(index); }

    WarningCapture warnings;
    Cache cache;
    Interface& api = cache;
};

TYPED_TEST_SUITE(CacheConventionsTest, AllCaches);

TYPED_TEST(CacheConventionsTest, SetStoresAndReplacesWithoutWarnings)
{
    this->api.Set(ElementId(7), this->S(0));
    EXPECT_EQ(this->api.Get(ElementId(7)), this->S(0));
    this->api.Set(ElementId(7), this->S(1));
    EXPECT_EQ(this->api.Get(ElementId(7)), this->S(1));
    EXPECT_EQ(this->api.GetAll().size(), 1U);
    EXPECT_TRUE(this->warnings.Warnings().empty());
}

TYPED_TEST(CacheConventionsTest, OnlyNonNegativeIdsAreValid)
{
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    for (const std::int64_t valid : {std::int64_t{0}, std::int64_t{1}, kMax})
    {
        this->api.Set(ElementId(valid), this->S(0));
        EXPECT_EQ(this->api.Get(ElementId(valid)), this->S(0)) << valid;
    }
    EXPECT_TRUE(this->warnings.Warnings().empty());

    for (const std::int64_t invalid : {std::int64_t{-1}, std::int64_t{-2}, kMin})
    {
        this->warnings.Reset();
        this->api.Set(ElementId(invalid), this->S(0));
        EXPECT_EQ(this->api.GetAll().count(ElementId(invalid)), 0U) << invalid;
        // Written around Set's test; Get still answers an invalid id as not found.
        this->api.GetAll()[ElementId(invalid)] = this->S(0);
        EXPECT_EQ(this->api.Get(ElementId(invalid)), TypeParam::kNotFound) << invalid;
        EXPECT_EQ(this->warnings.Warnings(),
                  (std::vector{ExpectedWarning<TypeParam>("Set", kInvalidIdMessage),
                               ExpectedWarning<TypeParam>("Get", kInvalidIdMessage)}))
            << invalid;
    }
    EXPECT_EQ(this->api.GetAll().size(), 6U) << "three valid, three written through GetAll()";
}

TYPED_TEST(CacheConventionsTest, AbsentElementReadsAsNotFoundSilently)
{
    EXPECT_EQ(this->api.Get(ElementId(7)), TypeParam::kNotFound);
    EXPECT_TRUE(this->api.GetAll().empty());
    EXPECT_TRUE(this->warnings.Warnings().empty());
}

TYPED_TEST(CacheConventionsTest, BatchSetMergesAndWarnsOncePerInvalidEntry)
{
    this->api.Set(ElementId(1), this->S(0));
    this->api.Set(ElementMap<typename TypeParam::Value>{
        {ElementId(7), this->S(1)}, {ElementId(-3), this->S(0)}, {ElementId(9), this->S(2)}});
    EXPECT_EQ(this->api.GetAll(),
              (ElementMap<typename TypeParam::Value>{{ElementId(1), this->S(0)},
                                                     {ElementId(7), this->S(1)},
                                                     {ElementId(9), this->S(2)}}));
    EXPECT_EQ(this->warnings.Warnings(),
              std::vector{ExpectedWarning<TypeParam>("Set", kInvalidIdMessage)});

    this->api.Set(ElementMap<typename TypeParam::Value>{});
    EXPECT_EQ(this->api.GetAll().size(), 3U);
}

// Room reserved for entries that Set refuses would outlive them: Clear keeps the buckets.
TYPED_TEST(CacheConventionsTest, BatchSetIntoAnEmptyCacheReservesNothingForRefusedEntries)
{
    ElementMap<typename TypeParam::Value> refused;
    for (int index = 0; index < 1000; ++index)
    {
        refused.emplace(ElementId(-1 - index), this->S(0));
        if constexpr (TypeParam::kRefusedValue.has_value())
        {
            refused.emplace(ElementId(index), TypeParam::kNotFound);
        }
    }
    this->api.GetAll().max_load_factor(0.5F);
    this->api.Set(refused);
    EXPECT_TRUE(this->api.GetAll().empty());
    EXPECT_LT(this->api.GetAll().bucket_count(), refused.size());
    EXPECT_EQ(this->api.GetAll().max_load_factor(), 0.5F) << "the table's own setting stays";
    EXPECT_EQ(this->warnings.Warnings().size(), refused.size());

    this->api.Clear();
    refused.emplace(ElementId(5000), this->S(1));
    refused.emplace(ElementId(5001), this->S(0));
    this->api.Set(refused);
    EXPECT_EQ(this->api.GetAll().size(), 2U);
    EXPECT_LT(this->api.GetAll().bucket_count(), refused.size());
}

// A sink that throws ends the batch early: the room reserved for the entries it never
// reached goes back all the same.
TYPED_TEST(CacheConventionsTest, BatchSetEndedByAThrowingSinkKeepsNoRoomForTheRest)
{
    struct ThrowingSink final : ScopedWarningSink
    {
        void OnDebugWarning(const DebugWarning& /*warning*/) override
        {
            throw std::runtime_error("sink");
        }
    };
    for (const int stored : {0, 8})
    {
        ElementMap<typename TypeParam::Value> entries;
        for (int index = 0; index < 1000; ++index)
        {
            entries.emplace(ElementId(-1 - index), this->S(0));
        }
        for (int index = 0; index < stored; ++index)
        {
            entries.emplace(ElementId(index), this->S(index));
        }
        typename TypeParam::Cache cache;
        typename TypeParam::Interface& api = cache;
        {
            ThrowingSink sink;
            EXPECT_THROW(api.Set(entries), std::runtime_error) << stored;
        }
        EXPECT_LE(api.GetAll().size(), static_cast<std::size_t>(stored));
        api.Clear();
        EXPECT_LT(api.GetAll().bucket_count(), entries.size() / 4) << stored;
    }
}

TYPED_TEST(CacheConventionsTest, BatchGetSkipsInvalidIdsAndKeepsOneEntryPerId)
{
    using Map = ElementMap<typename TypeParam::Value>;
    EXPECT_EQ(TypeParam::BatchGet(this->api, Ids({5, -3, 5})),
              (Map{{ElementId(5), TypeParam::kNotFound}}));
    this->api.Set(ElementId(7), this->S(0));
    EXPECT_EQ(TypeParam::BatchGet(this->api, Ids({7, 8, -3})),
              (Map{{ElementId(7), this->S(0)}, {ElementId(8), TypeParam::kNotFound}}));
    EXPECT_TRUE(this->warnings.Warnings().empty());
}

// The result gets room for every valid id of the list before the first answer; a list of
// one id many times over must not leave that room in a one-entry map, nor, through the
// filling form, in the cache's own table, where every Clear would then pay for it.
// A million copies left a million buckets, as ten million left ten million: the room grows
// with the list, so a million shows it and stays inside the test's time under valgrind.
TYPED_TEST(CacheConventionsTest, BatchGetOfOneIdRepeatedKeepsNoRoomForTheRepeats)
{
    constexpr std::size_t kRepeats = 1'000'000;
    constexpr std::size_t kFewBuckets = 64;
    this->api.Set(ElementId(7), this->S(0));
    const std::vector<ElementId> repeated(kRepeats, ElementId(7));
    const ElementMap<typename TypeParam::Value> expected{{ElementId(7), this->S(0)}};
    for (const auto& [form, answers] : TypeParam::EveryBatchGet(this->api, repeated))
    {
        EXPECT_EQ(answers, expected) << form;
        EXPECT_LT(answers.bucket_count(), kFewBuckets) << form;
    }
    if constexpr (TypeParam::kFillingBatchGet)
    {
        this->api.Get(repeated, this->api.GetAll());
        EXPECT_EQ(this->api.GetAll(), expected);
        EXPECT_LT(this->api.GetAll().bucket_count(), kFewBuckets);
    }
}

// On a table larger than the processor's nearer caches, where a batch loop is tuned apart
// from the single forms, the batch forms still answer and remove what the single forms do.
TYPED_TEST(CacheConventionsTest, BatchFormsOnALargeTableAgreeWithTheSingleForms)
{
    constexpr std::int64_t kEntries = 100'000;
    auto& table = this->api.GetAll();
    for (std::int64_t id = 0; id < kEntries; ++id)
    {
        table.emplace(ElementId(id), this->S(static_cast<int>(id % 3)));
    }
    std::vector<ElementId> list;
    for (std::int64_t id = kEntries + 20; id > -20; id -= 3)
    {
        list.emplace_back(id);
    }
    ElementMap<typename TypeParam::Value> expected;
    std::size_t listedStored = 0;
    for (const ElementId& element : list)
    {
        if (element.AsInt64() >= 0)
        {
            expected.emplace(element, this->api.Get(element));
            listedStored += element.AsInt64() < kEntries ? 1 : 0;
        }
    }
    for (const auto& [form, answers] : TypeParam::EveryBatchGet(this->api, list))
    {
        EXPECT_EQ(answers, expected) << form;
    }
    this->warnings.Reset();
    this->api.Delete(list);
    EXPECT_EQ(table.size(), static_cast<std::size_t>(kEntries) - listedStored);
    for (const ElementId& element : list)
    {
        EXPECT_EQ(table.count(element), 0U);
    }
    EXPECT_TRUE(this->warnings.Warnings().empty());
}

// A batch Set of a changed copy of the table (entries in the table's own order), of one with
// refused and new entries among them, and of one in another order, with a sink that removes
// entries as it is warned: the table ends as the single Set of each entry in turn leaves it.
TYPED_TEST(CacheConventionsTest, BatchSetOfAChangedCopyOfTheTableStoresWhatEachSingleSetWould)
{
    using Value = typename TypeParam::Value;
    constexpr std::int64_t kEntries = 2000;
    // The n-th warning removes element 7n mod kEntries.
    const auto eraseOnWarning = [](ElementMap<Value>& map, std::int64_t warned)
    { map.erase(ElementId(7 * warned % kEntries)); };
    struct ErasingSink final : ScopedWarningSink
    {
        ErasingSink(ElementMap<Value>& table, decltype(eraseOnWarning) erase)
            : table(table), erase(erase)
        {
        }
        void OnDebugWarning(const DebugWarning& /*warning*/) override { erase(table, ++warned); }
        ElementMap<Value>& table;
        decltype(eraseOnWarning) erase;
        std::int64_t warned = 0;
    };
    auto& table = this->api.GetAll();
    const auto fill = [&table, this]
    {
        table.clear();
        for (std::int64_t id = 0; id < kEntries; ++id)
        {
            table.emplace(ElementId(id), this->S(static_cast<int>(id % 3)));
        }
    };
    fill();
    ElementMap<Value> changed = table; // the table's order
    for (auto& [element, value] : changed)
    {
        value = this->S(static_cast<int>(element.AsInt64() % 3) + 1);
    }
    ElementMap<Value> withRefused = changed;
    for (std::int64_t id = 0; id < kEntries; id += 97)
    {
        withRefused.erase(ElementId(id));
        withRefused.emplace(ElementId(-1 - id), this->S(0));
        if constexpr (TypeParam::kRefusedValue.has_value())
        {
            withRefused.at(ElementId(id + 1)) = TypeParam::kNotFound;
        }
        withRefused.emplace(ElementId(kEntries + id), this->S(2));
    }
    ElementMap<Value> otherOrder;
    for (std::int64_t id = kEntries + 100; id-- > 0;)
    {
        otherOrder.emplace(ElementId(id), this->S(static_cast<int>(id % 2)));
    }
    for (const auto* argument : {&changed, &withRefused, &otherOrder})
    {
        fill();
        ElementMap<Value> expected = table;
        std::int64_t warned = 0;
        for (const auto& [element, value] : *argument)
        {
            const bool refused = element.AsInt64() < 0 || (TypeParam::kRefusedValue.has_value() &&
                                                           value == TypeParam::kNotFound);
            if (refused)
            {
                eraseOnWarning(expected, ++warned);
            }
            else
            {
                expected.insert_or_assign(element, value);
            }
        }
        ErasingSink sink(table, eraseOnWarning);
        this->api.Set(*argument);
        EXPECT_EQ(sink.warned, warned);
        EXPECT_EQ(table, expected) << argument->size();
    }
}

// On a table large enough for the batch loops to look their ids up in windows, a sink that
// empties the table and gives back its buckets whenever the batch Set warns: each later entry
// is set as the single Set sets it, none through a bucket number of the bucket array that is
// gone. (A Set that kept a window's bucket numbers across the warning crashed here.)
TYPED_TEST(CacheConventionsTest, BatchSetWhoseSinkRehashesTheTableMidWindowSetsEachEntry)
{
    using Value = typename TypeParam::Value;
    constexpr auto kEntries =
        static_cast<std::int64_t>(2 * std::max(zavo::detail::kWindowedGetFromEntries,
                                               zavo::detail::kWindowedDeleteFromEntries));
    auto& table = this->api.GetAll();
    ElementMap<Value> argument;
    for (std::int64_t id = 0; id < kEntries; ++id)
    {
        table.emplace(ElementId(id), this->S(0));
        argument.emplace(ElementId(id), this->S(1));
        if (id % 29 == 0)
        {
            argument.emplace(ElementId(-1 - id), this->S(1)); // refused: warns
        }
    }
    ElementMap<Value> expected;
    for (const auto& [element, value] : argument)
    {
        if (element.AsInt64() < 0)
        {
            expected.clear();
        }
        else
        {
            expected.insert_or_assign(element, value);
        }
    }
    struct RehashingSink final : ScopedWarningSink
    {
        explicit RehashingSink(ElementMap<Value>& table) : table(table) {}
        void OnDebugWarning(const DebugWarning& /*warning*/) override
        {
            table.clear();
            table.rehash(0);
        }
        ElementMap<Value>& table;
    };
    RehashingSink sink(table);
    this->api.Set(argument);
    EXPECT_EQ(table, expected);
}

TYPED_TEST(CacheConventionsTest, DeleteRemovesEntriesAndIgnoresMissingOrInvalidIds)
{
    this->api.Set(ElementId(7), this->S(0));
    this->api.Set(ElementId(8), this->S(1));
    this->api.GetAll()[ElementId(-4)] = this->S(2);
    this->api.Delete(Ids({7, 99, -5, 7}));
    EXPECT_EQ(this->api.GetAll().size(), 2U);
    this->api.Delete(ElementId(-4));
    this->api.Delete(ElementId(123));
    EXPECT_EQ(this->api.GetAll(),
              (ElementMap<typename TypeParam::Value>{{ElementId(8), this->S(1)}}));
    EXPECT_TRUE(this->warnings.Warnings().empty());
}

TYPED_TEST(CacheConventionsTest, GetAllIsTheLiveTableAndClearEmptiesIt)
{
    const auto& constView = std::as_const(this->api).GetAll();
    auto& writable = this->api.GetAll();
    EXPECT_EQ(&constView, &writable);

    this->api.Set(ElementId(7), this->S(0));
    writable[ElementId(-3)] = this->S(1); // bypasses Set's tests
    EXPECT_EQ(constView.size(), 2U);
    EXPECT_EQ(constView.at(ElementId(-3)), this->S(1));

    this->api.Clear();
    EXPECT_TRUE(constView.empty());
    EXPECT_EQ(this->api.Get(ElementId(7)), TypeParam::kNotFound);
    EXPECT_TRUE(this->warnings.Warnings().empty());
}

TYPED_TEST(CacheConventionsTest, CopiesShareNothing)
{
    using Cache = typename TypeParam::Cache;
    this->cache.Set(ElementId(7), this->S(0));
    Cache copy(this->cache);
    copy.Set(ElementId(8), this->S(1));
    this->cache.Set(ElementId(7), this->S(2));
    EXPECT_EQ(copy.Get(ElementId(7)), this->S(0));
    EXPECT_EQ(this->cache.Get(ElementId(8)), TypeParam::kNotFound);
    EXPECT_EQ(copy.GetAll().size(), 2U);
    EXPECT_EQ(this->cache.GetAll().size(), 1U);
}

TYPED_TEST(CacheConventionsTest, CopyAssignmentReplacesEntriesThroughTheBaseAssignment)
{
    using Cache = typename TypeParam::Cache;
    using Map = ElementMap<typename TypeParam::Value>;
    Cache target;
    target.Set(ElementId(8), this->S(1));
    this->cache.Set(ElementId(7), this->S(0));

    const auto baseAssignments = WeakReferenceable::CopyAssignmentCount();
    EXPECT_EQ(&(target = this->cache), &target);
    EXPECT_EQ(WeakReferenceable::CopyAssignmentCount(), baseAssignments + 1);
    EXPECT_EQ(target.GetAll(), (Map{{ElementId(7), this->S(0)}}));

    this->cache.Set(ElementId(7), this->S(2));
    EXPECT_EQ(target.Get(ElementId(7)), this->S(0));

    Cache& self = target;
    target = self;
    EXPECT_EQ(target.GetAll(), (Map{{ElementId(7), this->S(0)}}));
}

TYPED_TEST(CacheConventionsTest, QueryObjectMatchesItsOwnClassTypeByAddressOnly)
{
    using Cache = typename TypeParam::Cache;
    using Interface = typename TypeParam::Interface;
    const std::string equalText = TypeParam::kClassName;

    EXPECT_EQ(this->api.QueryObject(nullptr), nullptr);
    EXPECT_EQ(this->api.QueryObject(Cache::ClassType()), static_cast<void*>(&this->cache));
    EXPECT_EQ(this->api.QueryObject(equalText.c_str()), nullptr);
    // Other class types are answered by the interface itself.
    EXPECT_EQ(this->api.QueryObject(Interface::InterfaceType()),
              static_cast<void*>(static_cast<Interface*>(&this->cache)));
}

TYPED_TEST(CacheConventionsTest, ClassTypeIsTheInternedClassName)
{
    using Cache = typename TypeParam::Cache;
    const char* classType = Cache::ClassType();
    EXPECT_STREQ(classType, TypeParam::kClassName);
    EXPECT_EQ(classType, UniqueString::Find(TypeParam::kClassName, false)->GetContent().c_str());
    EXPECT_EQ(Cache::ClassType(), classType);
}

TYPED_TEST(CacheConventionsTest, BatchFormsCallTheSingleElementFormsThroughTheirSlots)
{
    using Value = typename TypeParam::Value;
    CountingCache<typename TypeParam::Cache, Value> counting;
    typename TypeParam::Interface& api = counting;

    api.Set(ElementMap<Value>{
        {ElementId(1), this->S(0)}, {ElementId(-2), this->S(1)}, {ElementId(3), this->S(2)}});
    EXPECT_EQ(counting.sets, 3);

    TypeParam::BatchGet(api, Ids({1, -2, 3, 3}));
    EXPECT_EQ(counting.gets, 3) << "invalid ids are skipped before the single Get";

    api.Delete(Ids({1, -2, 3, 42}));
    EXPECT_EQ(counting.deletes, 4);
    EXPECT_TRUE(api.GetAll().empty());
}

// The module's own class, no override: a batch Set of its own table with a sink that clears
// the table at the first warning still leaves exactly the entries that followed the warned
// one in the table's order, each set from the entries held at the call.
TYPED_TEST(CacheConventionsTest, BatchSetOfItsOwnTableByTheClassItselfOutlivesAClearingSink)
{
    using Value = typename TypeParam::Value;
    auto& table = this->api.GetAll();
    table.emplace(ElementId(-5), this->S(0)); // invalid: warns
    for (int index = 0; index < 64; ++index)
    {
        table.emplace(ElementId(index), this->S(index));
    }
    ElementMap<Value> expected;
    bool afterWarned = false;
    for (const auto& [element, value] : table)
    {
        if (afterWarned)
        {
            expected.emplace(element, value);
        }
        afterWarned = afterWarned || element.AsInt64() < 0;
    }
    struct ClearingSink final : ScopedWarningSink
    {
        explicit ClearingSink(typename TypeParam::Interface& cache) : cache(cache) {}
        void OnDebugWarning(const DebugWarning& /*warning*/) override { cache.Clear(); }
        typename TypeParam::Interface& cache;
    };
    ClearingSink sink(this->api);
    this->api.Set(this->api.GetAll());
    EXPECT_EQ(this->api.GetAll(), expected);
}

TYPED_TEST(CacheConventionsTest, EveryBatchFormActsThroughOverriddenSingleElementForms)
{
    using Value = typename TypeParam::Value;
    using Shifting = ShiftingCache<typename TypeParam::Cache, Value>;
    constexpr std::int64_t kShift = Shifting::kShift;
    Shifting shifting;
    typename TypeParam::Interface& api = shifting;

    // Each form starts from the table the overridden forms see as {1, 3}, written directly.
    const ElementMap<Value> shiftedTable{{ElementId(1 + kShift), this->S(0)},
                                         {ElementId(3 + kShift), this->S(2)}};

    api.Set(ElementMap<Value>{{ElementId(1), this->S(0)}, {ElementId(3), this->S(2)}});
    EXPECT_EQ(api.GetAll(), shiftedTable);

    const ElementMap<Value> expected{{ElementId(1), this->S(0)},
                                     {ElementId(3), this->S(2)},
                                     {ElementId(5), TypeParam::kNotFound}};
    api.GetAll() = shiftedTable;
    for (const auto& [form, answers] : TypeParam::EveryBatchGet(api, Ids({1, 3, 5})))
    {
        EXPECT_EQ(answers, expected) << form;
    }

    api.GetAll() = shiftedTable;
    api.Delete(Ids({1, 5}));
    EXPECT_EQ(api.GetAll(), (ElementMap<Value>{{ElementId(3 + kShift), this->S(2)}}));
}

// The single Set may change the table that a batch Set walks: an override, or a sink it
// warns. Each entry the argument held when the call began is set once, whatever happens.
TYPED_TEST(CacheConventionsTest, BatchSetOfItsOwnTableSetsEachEntryItHeldWhenCalled)
{
    using Value = typename TypeParam::Value;
    using Counting = CountingCache<typename TypeParam::Cache, Value>;
    ElementMap<Value> entries{{ElementId(-5), this->S(0)}}; // refused: warns
    for (int index = 0; index < 64; ++index)
    {
        entries.emplace(ElementId(index), this->S(index));
    }
    struct ClearingSink final : ScopedWarningSink
    {
        explicit ClearingSink(Counting& cache) : cache(cache) {}
        void OnDebugWarning(const DebugWarning& /*warning*/) override { cache.Clear(); }
        Counting& cache;
    };
    const std::function<void(Counting&)> changes[] = {
        nullptr, // the sink alone
        [](Counting& cache) { cache.Clear(); },
        [](Counting& cache) { cache.GetAll().erase(ElementId(cache.sets % 64)); },
        [sample = this->S(1)](Counting& cache)
        { cache.GetAll().emplace(ElementId(1000 + cache.sets), sample); }, // rehashes
    };
    for (const auto& change : changes)
    {
        Counting counting;
        counting.GetAll() = entries;
        ClearingSink sink(counting);
        counting.beforeEachCall = change;
        typename TypeParam::Interface& api = counting;
        api.Set(api.GetAll());
        std::vector<std::int64_t> called;
        for (const ElementId& element : counting.calledWith)
        {
            called.push_back(element.AsInt64());
        }
        std::vector<std::int64_t> held;
        for (const auto& entry : entries)
        {
            held.push_back(entry.first.AsInt64());
        }
        std::sort(called.begin(), called.end());
        std::sort(held.begin(), held.end());
        EXPECT_EQ(called, held);
    }
}

} // namespace
} // namespace zavo::testing
