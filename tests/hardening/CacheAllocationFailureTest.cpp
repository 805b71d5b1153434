// Every allocating operation of the caches, run with each of its allocations failing in
// turn: the failure reaches the caller unchanged, nothing leaks, and the cache is left
// valid and consistent.
#include "CacheTraits.h"
#include "FailurePoints.h"

#include "CollaborationCache/internal/CacheSpecialMembers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zavo::testing
{
namespace
{

using zavo::testing::Ids;
using EditPrivilegeTraits = zavo::testing::CacheTraits<zavo::ElementEditPrivilegeManager>;

// True for caches whose traits name a refused value. Two things hang on it: ValueFor keeps to 100,
// 101 and 102 for such caches, and the batch Set test adds an entry holding kNotFound that must
// not be stored.
template <class Traits> constexpr bool kRefusesNotFound = Traits::kRefusedValue.has_value();

template <class Traits> constexpr bool kHasLockGroups = Traits::kLockGroups;

/// Returns the value a filled cache holds for element `index`; for the owner and occupant
/// caches every third element shares a value, so reverse lookups find many.
template <class Traits> typename Traits::Value ValueFor(int index)
{
    using Value = typename Traits::Value;
    // The value depends on the index alone, so caches filled over overlapping ranges agree where
    // they overlap. Of the 29 default elements, 0, 3, 6 and so on up to 27 get 100 in the owner
    // and occupant caches, which gives a reverse lookup of ValueFor(0) ten matches.
    if constexpr (std::is_same_v<Value, bool>)
    {
        return index % 2 == 0;
    }
    else if constexpr (kRefusesNotFound<Traits>)
    {
        return static_cast<Value>(100 + index % 3);
    }
    else
    {
        return static_cast<Value>(index % 5 - 1); // -1 is a storable version
    }
}

/// Enough entries that the next new element makes the table grow its buckets.
constexpr int kFilledElements = 29;

// Stores `elements` consecutive ids starting at `firstElement`, then adds two lock groups where
// the cache has them. The groups are added even when `elements` is 0, so an otherwise empty
// edit-privilege cache still has state that a failed operation could damage.
template <class Traits>
typename Traits::Cache FilledCache(int firstElement = 0, int elements = kFilledElements)
{
    typename Traits::Cache cache;
    for (int index = 0; index < elements; ++index)
    {
        cache.Set(ElementId(firstElement + index), ValueFor<Traits>(firstElement + index));
    }
    if constexpr (kHasLockGroups<Traits>)
    {
        // The first group's name ends in `firstElement`, while "B" is the same in every filled
        // cache but lists different ids. A cache filled from 0 and one filled from 20 thus differ
        // both in which groups exist and in what "B" holds, so a mixture of the two cannot pass
        // for either.
        cache.SetElementsLock(L"a group with a long name " + std::to_wstring(firstElement),
                              Ids({1, 2, 3, 5, 8}));
        cache.SetElementsLock(L"B", Ids({firstElement, -1, firstElement}));
    }
    return cache;
}

// Caches without lock groups yield an empty map, so a test can compare groups before and after an
// operation without a branch of its own; for those caches the comparison holds trivially.
template <class Traits> ElementLockGroupMap LockGroupsOf(const typename Traits::Cache& cache)
{
    if constexpr (kHasLockGroups<Traits>)
    {
        return cache.GetAllElementsLock();
    }
    else
    {
        return {};
    }
}

/// Expects a cache left by a failed operation to still work: a new entry can be stored, read
/// and removed, and it can be cleared.
template <class Traits> void ExpectUsable(typename Traits::Cache& cache)
{
    // Ends by clearing the cache, so any comparison with an earlier snapshot has to come before
    // this call. Id 4242 lies outside all the ranges the tests fill, which makes the Set an
    // insertion and not an overwrite.
    typename Traits::Interface& api = cache;
    const auto value = Traits::Sample(1);
    api.Set(ElementId(4242), value);
    EXPECT_EQ(api.Get(ElementId(4242)), value);
    api.Delete(ElementId(4242));
    EXPECT_EQ(api.GetAll().count(ElementId(4242)), 0U);
    api.Clear();
    EXPECT_TRUE(api.GetAll().empty());
}

template <class Traits> class CacheAllocationFailureTest : public ::testing::Test
{
protected:
    // The tests rely on counted allocations: with none counted, the failure point totals would be
    // 0 and the EXPECT_GT checks on them would fail. GoogleTest does not run the test body after a
    // skip in SetUp.
    void SetUp() override { ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK(); }

    using Cache = typename Traits::Cache;
    using Interface = typename Traits::Interface;
    using Value = typename Traits::Value;
    using Map = ElementMap<Value>;

    static std::string Name(const char* operation)
    {
        return std::string(Traits::kClassName) + "::" + operation;
    }

    /// A case that changes nothing when it fails: the cache keeps everything it held.
    struct UnchangedOnFailure
    {
        // The order of these members matters: `before` is taken from the filled `cache`, and `api`
        // refers to the cache in this same object. A copied case would have an `api` that still
        // refers to the cache of the original, so the lambdas return `Case{}` directly, which
        // builds the object in place.
        Cache cache = FilledCache<Traits>();
        const decltype(Traits::Snapshot(cache)) before = Traits::Snapshot(cache);
        Interface& api = cache;

        // Not virtual: RunAtEveryFailurePoint calls it on the concrete case type. A derived case
        // that declares its own version hides this one and has to call it explicitly to keep the
        // check.
        void CheckAfterFailure() { EXPECT_EQ(Traits::Snapshot(cache), before); }
    };

    // Belongs to the fixture and not to a case, so it is built before the heap totals of any run
    // are taken and outlives all the runs of a test.
    WarningCounter warnings;
};

TYPED_TEST_SUITE(CacheAllocationFailureTest, AllCaches);

// Element 1000 lies outside the filled ids 0 to 28, so this Set has to insert. As the table is
// also due to grow, the failure can strike at different stages of the insertion, and after each of
// them the snapshot must equal the one taken before.
TYPED_TEST(CacheAllocationFailureTest, SingleSetOfANewElementLeavesTheCacheAsItWas)
{
    using Base = typename TestFixture::UnchangedOnFailure;
    struct Case : Base
    {
        void Run() { this->api.Set(ElementId(1000), TypeParam::Sample(5)); }
        void CheckAfterSuccess()
        {
            // Works on a copy of the table: taking the new element out must remove exactly one
            // entry and leave the 29 original ones. A Set that dropped an old entry while growing
            // the table would leave fewer.
            typename TestFixture::Map flags = this->cache.GetAll();
            EXPECT_EQ(flags.erase(ElementId(1000)), 1U);
            EXPECT_EQ(this->api.Get(ElementId(1000)), TypeParam::Sample(5));
            EXPECT_EQ(flags.size(), static_cast<std::size_t>(kFilledElements));
        }
    };
    // A result of 0 means either that the operation allocated nothing, so no failure was
    // exercised, or that RunAtEveryFailurePoint stopped early on a failed check, since it returns
    // 0 then too.
    EXPECT_GT(RunAtEveryFailurePoint(this->Name("Set(element, value)"), [] { return Case{}; }), 0U);
}

// Element -7 is invalid, so neither call may change the cache, even when it completes. The
// snapshot is therefore compared after success as well as after failure, and the failure points
// come from handling the refused call, not from storing an entry.
TYPED_TEST(CacheAllocationFailureTest, WarningsOfSingleSetAndGetPassPlatformFailuresOn)
{
    using Base = typename TestFixture::UnchangedOnFailure;
    struct SetCase : Base
    {
        void Run() { this->api.Set(ElementId(-7), TypeParam::Sample(5)); }
        void CheckAfterSuccess() { EXPECT_EQ(TypeParam::Snapshot(this->cache), this->before); }
    };
    struct GetCase : Base
    {
        // Starts empty so that a Get that gave no answer is told apart from one that answered
        // kNotFound: an empty optional compares unequal to any plain value.
        std::optional<typename TestFixture::Value> answer;
        void Run() { answer = this->api.Get(ElementId(-7)); }
        void CheckAfterSuccess()
        {
            EXPECT_EQ(answer, TypeParam::kNotFound);
            EXPECT_EQ(TypeParam::Snapshot(this->cache), this->before);
        }
    };
    const int warningsBefore = this->warnings.Count();
    EXPECT_GT(
        RunAtEveryFailurePoint(this->Name("Set(invalid element, value)"), [] { return SetCase{}; }),
        0U);
    EXPECT_GT(RunAtEveryFailurePoint(this->Name("Get(invalid element)"), [] { return GetCase{}; }),
              0U);
    EXPECT_GT(this->warnings.Count(), warningsBefore);
}

// A batch Set may stop partway, so the check after a failure is weaker than for a single Set: the
// table must match what some number of leading entries would have produced. Lock groups have to
// stay the same in either outcome.
TYPED_TEST(CacheAllocationFailureTest, BatchSetLeavesTheStateOfSomePrefixOfItsArgument)
{
    using Map = typename TestFixture::Map;
    struct Case
    {
        typename TypeParam::Cache cache = FilledCache<TypeParam>();
        const Map before = cache.GetAll();
        const ElementLockGroupMap groupsBefore = LockGroupsOf<TypeParam>(cache);
        Map argument = MakeArgument();

        static Map MakeArgument()
        {
            // Mixes the kinds of entry the operation can meet: 1000, 1001 and 1002 are new, 5
            // overwrites a filled element, and -3 is invalid and must be skipped.
            Map values{{ElementId(1000), TypeParam::Sample(1)},
                       {ElementId(-3), TypeParam::Sample(2)},
                       {ElementId(5), TypeParam::Sample(3)},
                       {ElementId(1001), TypeParam::Sample(4)},
                       {ElementId(1002), TypeParam::Sample(5)}};
            if constexpr (kRefusesNotFound<TypeParam>)
            {
                values.emplace(ElementId(1003), TypeParam::kNotFound);
            }
            return values;
        }

        /// Returns what the cache holds after each prefix of the argument, in its iteration
        /// order.
        std::vector<Map> PrefixStates() const
        {
            // Starts with the state after no entries, so a failure before the first store is
            // accepted too. The argument is not modified between Run and this walk, so both see
            // its entries in the same order, whatever that order is.
            std::vector<Map> states{before};
            Map state = before;
            for (const auto& [element, value] : argument)
            {
                // The value matters only for caches that refuse kNotFound. In the others a value
                // equal to kNotFound is stored like any other, so it must not be skipped here.
                const bool refused = kRefusesNotFound<TypeParam> && value == TypeParam::kNotFound;
                if (element.AsInt64() >= 0 && !refused)
                {
                    state.insert_or_assign(element, value);
                }
                // Pushed for skipped entries as well, which repeats the previous state. The list
                // thus has one state more than the argument has entries, and its last one is the
                // result of the completed call.
                states.push_back(state);
            }
            return states;
        }

        void Run()
        {
            typename TypeParam::Interface& api = cache;
            api.Set(argument);
        }
        void CheckAfterFailure()
        {
            const std::vector<Map> states = PrefixStates();
            EXPECT_NE(std::find(states.begin(), states.end(), cache.GetAll()), states.end());
            EXPECT_EQ(LockGroupsOf<TypeParam>(cache), groupsBefore);
        }
        void CheckAfterSuccess()
        {
            EXPECT_EQ(cache.GetAll(), PrefixStates().back());
            EXPECT_EQ(LockGroupsOf<TypeParam>(cache), groupsBefore);
        }
    };
    EXPECT_GT(RunAtEveryFailurePoint(this->Name("Set(map)"), [] { return Case{}; }), 0U);
}

// A failed allocation ends a batch Set into an empty cache early: the room reserved for the
// entries it never reached goes back all the same.
TYPED_TEST(CacheAllocationFailureTest, BatchSetIntoAnEmptyCacheEndedByAFailureKeepsNoRoom)
{
    typename TestFixture::Map argument;
    for (int index = 0; index < 1000; ++index)
    {
        argument.emplace(ElementId(index), ValueFor<TypeParam>(index));
    }
    // The first allocation is the reserve's bucket array; each later one an entry's node.
    for (const std::uint64_t failing : {2U, 5U, 50U})
    {
        // With the bucket array as allocation 1, failing allocation 2 stops at the first node and
        // leaves no entries, 5 leaves three and 50 leaves 48, each below the number of the failed
        // allocation. A fresh cache per round keeps these counts independent of one another.
        typename TypeParam::Cache cache;
        typename TypeParam::Interface& api = cache;
        {
            // The watch ends with this block, so the allocations of the checks below are not made
            // to fail.
            AllocationWatch watch(failing);
            EXPECT_THROW(api.Set(argument), InjectedAllocationFailure) << failing;
        }
        EXPECT_LT(api.GetAll().size(), failing) << failing;
        api.Clear();
        // Room for 1000 entries would show as a bucket count far above the limit of 250, even
        // though the table is empty by now. Checking the size alone would not reveal it.
        EXPECT_LT(api.GetAll().bucket_count(), argument.size() / 4) << failing;
    }
}

TYPED_TEST(CacheAllocationFailureTest, CopyConstructionLeavesTheSourceAndBuildsNothing)
{
    struct Case
    {
        typename TypeParam::Cache source = FilledCache<TypeParam>();
        const decltype(TypeParam::Snapshot(source)) before = TypeParam::Snapshot(source);
        // When the constructor throws inside `emplace`, the optional is left empty. Memory kept by
        // a half-built copy would show in the heap totals that RunAtEveryFailurePoint compares
        // once the case is destroyed.
        std::optional<typename TypeParam::Cache> copy;

        void Run() { copy.emplace(source); }
        void CheckAfterFailure()
        {
            EXPECT_FALSE(copy.has_value());
            EXPECT_EQ(TypeParam::Snapshot(source), before);
        }
        void CheckAfterSuccess()
        {
            ASSERT_TRUE(copy.has_value());
            EXPECT_EQ(TypeParam::Snapshot(*copy), before);
        }
    };
    EXPECT_GT(RunAtEveryFailurePoint(this->Name("copy constructor"), [] { return Case{}; }), 0U);
}

/// How a copy assignment's target was made, beside its number of entries.
enum class TargetHistory
{
    Filled,
    // Filled with three times as many, then cut down: its bucket array is larger than the
    // source's.
    CutDown,
    // Holding, through the table a host may change, the negative id above the lowest, and
    // two entries short of the source: the assignment meets it as the second id it would add.
    HoldingNegativeIds,
};

// A failed copy assignment leaves the target as it was, its flags and lock groups together,
// whether the target has fewer entries than the source (the assignment cannot reuse every
// node: one fewer, a few fewer, about half or most of them fewer), as many, more, or none; with
// buckets of its own size or of a larger table; and when it already holds the negative ids the
// assignment would first add as nodes to reuse. The same onto 40 fewer of a table large
// enough that those ids go first into empty buckets only, tried in full windows.
TYPED_TEST(CacheAllocationFailureTest, CopyAssignmentKeepsTheTargetWholeWhenItFails)
{
    using Snapshot = decltype(TypeParam::Snapshot(std::declval<typename TypeParam::Cache>()));
    struct Case
    {
        int targetElements;
        TargetHistory history;
        int sourceElements;
        typename TypeParam::Cache source = FilledCache<TypeParam>(0, sourceElements);
        typename TypeParam::Cache target = Target(targetElements, history);
        const Snapshot sourceBefore = TypeParam::Snapshot(source);
        const Snapshot targetBefore = TypeParam::Snapshot(target);
        const float loadFactorBefore = target.GetAll().max_load_factor();

        static typename TypeParam::Cache Target(int elements, TargetHistory history)
        {
            constexpr int kFirst = 20;
            if (history == TargetHistory::Filled)
            {
                return FilledCache<TypeParam>(kFirst, elements);
            }
            typename TypeParam::Cache cache = FilledCache<TypeParam>(kFirst, 3 * elements);
            auto& table = cache.GetAll();
            for (int element = kFirst + elements; element < kFirst + 3 * elements; ++element)
            {
                table.erase(ElementId(element));
            }
            if (history == TargetHistory::HoldingNegativeIds)
            {
                table.erase(ElementId(kFirst));
                table.erase(ElementId(kFirst + 1));
                table.emplace(ElementId(std::numeric_limits<std::int64_t>::min() + 1),
                              ValueFor<TypeParam>(0));
            }
            return cache;
        }
        void Run() { target = source; }
        void CheckAfterFailure()
        {
            EXPECT_EQ(TypeParam::Snapshot(source), sourceBefore);
            EXPECT_EQ(TypeParam::Snapshot(target), targetBefore) << targetElements;
            EXPECT_EQ(target.GetAll().max_load_factor(), loadFactorBefore) << targetElements;
            ExpectUsable<TypeParam>(target);
        }
        void CheckAfterSuccess()
        {
            EXPECT_EQ(TypeParam::Snapshot(target), sourceBefore);
            EXPECT_EQ(target.GetAll().max_load_factor(), source.GetAll().max_load_factor());
        }
    };
    struct Shape
    {
        int targetElements;
        TargetHistory history;
        const char* name;
        int sourceElements = kFilledElements;
    };
    constexpr int kOneFewer = kFilledElements - 1;
    constexpr int kLarge = static_cast<int>(zavo::detail::kEmptyBucketPlaceholdersFromEntries) + 48;
    for (const Shape shape :
         {Shape{4, TargetHistory::Filled, ""}, Shape{15, TargetHistory::Filled, ""},
          Shape{20, TargetHistory::Filled, ""}, Shape{kOneFewer, TargetHistory::Filled, ""},
          Shape{kFilledElements, TargetHistory::Filled, ""},
          Shape{3 * kFilledElements, TargetHistory::Filled, ""},
          Shape{0, TargetHistory::Filled, ""},
          Shape{kOneFewer, TargetHistory::CutDown, ", cut down"},
          Shape{kOneFewer, TargetHistory::HoldingNegativeIds, ", holding a negative id"},
          Shape{kLarge - 40, TargetHistory::Filled, ", of a large source", kLarge},
          Shape{kLarge - 40, TargetHistory::HoldingNegativeIds,
                ", of a large source, holding a negative id", kLarge}})
    {
        const std::uint64_t failurePoints = RunAtEveryFailurePoint(
            this->Name("copy assignment onto ") + std::to_string(shape.targetElements) +
                " entries" + shape.name,
            [shape] {
                return Case{shape.targetElements, shape.history, shape.sourceElements};
            });
        // Onto as many entries or more the assignment may reuse every node and allocate
        // nothing; onto fewer it must allocate.
        if (shape.targetElements < shape.sourceElements)
        {
            EXPECT_GT(failurePoints, 0U) << shape.targetElements;
        }
    }
}

// Assigning a cache to itself changes nothing and so needs no memory: it cannot fail.
TYPED_TEST(CacheAllocationFailureTest, SelfCopyAssignmentAllocatesNothing)
{
    struct Case : TestFixture::UnchangedOnFailure
    {
        void Run()
        {
            typename TypeParam::Cache& alias = this->cache;
            this->cache = alias;
        }
        void CheckAfterSuccess() { EXPECT_EQ(TypeParam::Snapshot(this->cache), this->before); }
    };
    EXPECT_EQ(
        RunAtEveryFailurePoint(this->Name("copy assignment to itself"), [] { return Case{}; }), 0U);
}

// A list of one id many times over answers with one entry; on the way there the batch Get
// holds no room for the repeats at any moment, not only none once it returns.
TYPED_TEST(CacheAllocationFailureTest, BatchGetOfOneIdRepeatedNeverHoldsRoomForTheRepeats)
{
    ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK();
    constexpr std::size_t kRepeats = 100'000;
    typename TypeParam::Cache cache;
    typename TypeParam::Interface& api = cache;
    api.Set(ElementId(7), ValueFor<TypeParam>(7));
    const std::vector<ElementId> repeated(kRepeats, ElementId(7));
    AllocationWatch watch;
    const auto answers = TypeParam::BatchGet(api, repeated);
    const std::int64_t peak = watch.Stop().peakHeapBytes;
    EXPECT_EQ(answers.size(), 1U);
    // A node and a bucket array of a few buckets; room for every copy is 800 KB.
    EXPECT_LT(peak, 4096);
}

// Set of its own table by the class itself: each entry is set to the value it holds, which
// changes nothing, so no copy of the table is made.
TYPED_TEST(CacheAllocationFailureTest, BatchSetOfItsOwnTableByTheClassItselfCopiesNothing)
{
    ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK();
    typename TypeParam::Cache cache = FilledCache<TypeParam>();
    typename TypeParam::Interface& api = cache;
    const auto before = api.GetAll();
    AllocationWatch watch;
    api.Set(api.GetAll());
    EXPECT_EQ(watch.Stop().allocations, 0);
    EXPECT_EQ(api.GetAll(), before);
}

// The batch Get that returns a new map.
template <class Traits> class ReturningBatchGetTest : public CacheAllocationFailureTest<Traits>
{
};
TYPED_TEST_SUITE(ReturningBatchGetTest, ReturningBatchGetCaches);

TYPED_TEST(ReturningBatchGetTest, FailureLeavesTheCacheAndReturnsNothing)
{
    using Base = typename TestFixture::UnchangedOnFailure;
    struct Case : Base
    {
        // Covers the cases of a lookup in one call: 3 appears twice, -1 and -9 are invalid, 1000
        // and 1001 are not stored, and 28 is the last filled element. The twelve ids should give a
        // map of nine keys.
        const std::vector<ElementId> ids = Ids({3, -1, 7, 1000, 3, 12, -9, 28, 1001, 0, 15, 21});
        std::optional<typename TestFixture::Map> result;

        void Run() { result = this->api.Get(ids); }
        void CheckAfterSuccess()
        {
            typename TestFixture::Map expected;
            for (const ElementId& id : ids)
            {
                // Invalid ids get no key in the result, while valid ids that are not stored get
                // one with kNotFound. The repeated 3 simply assigns the same key again.
                if (id.AsInt64() >= 0)
                {
                    const auto found = this->before.find(id);
                    expected[id] =
                        found == this->before.end() ? TypeParam::kNotFound : found->second;
                }
            }
            EXPECT_EQ(result, expected);
        }
    };
    EXPECT_GT(RunAtEveryFailurePoint(this->Name("Get(ids)"), [] { return Case{}; }), 0U);
}

// The batch Get that fills the caller's map.
template <class Traits> class FillingBatchGetTest : public CacheAllocationFailureTest<Traits>
{
};
TYPED_TEST_SUITE(FillingBatchGetTest, FillingBatchGetCaches);

TYPED_TEST(FillingBatchGetTest, FailureLeavesTheCallersMapAsItWas)
{
    using Base = typename TestFixture::UnchangedOnFailure;
    using Map = typename TestFixture::Map;
    struct Case : Base
    {
        const std::vector<ElementId> ids = Ids({3, -1, 7, 1000, 3, 12, -9, 28, 1001, 0, 15, 21});
        // Element 900 is not among the requested ids and 7 is. After success 900 must be gone and
        // 7 must hold the cache's value, so the call replaces the caller's map and does not merge
        // into it; after a failure both entries must be as they were.
        const Map callersBefore{{ElementId(900), TypeParam::Sample(1)},
                                {ElementId(7), TypeParam::Sample(2)}};
        Map callers = callersBefore;
        std::optional<bool> allEditable;

        typename TestFixture::Value Expected(const ElementId& id) const
        {
            const auto flags = this->cache.GetAll();
            const auto found = flags.find(id);
            return found == flags.end() ? TypeParam::kNotFound : found->second;
        }

        void Run()
        {
            // The batch Get has a result to keep only in the cache with lock groups, so the other
            // caches take the branch that ignores it.
            if constexpr (kHasLockGroups<TypeParam>)
            {
                allEditable = this->api.Get(ids, callers);
            }
            else
            {
                this->api.Get(ids, callers);
            }
        }
        void CheckAfterFailure()
        {
            // This version hides the inherited check, so it is called here to keep comparing the
            // cache itself in addition to the caller's map.
            Base::CheckAfterFailure();
            EXPECT_EQ(callers, callersBefore);
        }
        void CheckAfterSuccess()
        {
            Map expected;
            bool all = true;
            for (const ElementId& id : ids)
            {
                if (id.AsInt64() >= 0)
                {
                    expected[id] = Expected(id);
                    // The expected answer is true only if each valid requested element is
                    // editable, an unknown one counting with its kNotFound value. Element 3 is
                    // stored as false in the edit-privilege cache, so the answer here is false.
                    all = all && static_cast<bool>(expected[id]);
                }
            }
            EXPECT_EQ(callers, expected);
            if constexpr (kHasLockGroups<TypeParam>)
            {
                EXPECT_EQ(allEditable, all);
            }
        }
    };
    EXPECT_GT(RunAtEveryFailurePoint(this->Name("Get(ids, map&)"), [] { return Case{}; }), 0U);
}

// The map to fill is the very table the values are looked up in. Emptying it before the lookups
// were done would turn stored elements into kNotFound, and a failure partway through writing would
// lose entries of the cache.
TYPED_TEST(FillingBatchGetTest, FailureIntoItsOwnTableLeavesTheCacheAsItWas)
{
    using Base = typename TestFixture::UnchangedOnFailure;
    using Map = typename TestFixture::Map;
    struct Case : Base
    {
        const std::vector<ElementId> ids = Ids({3, -1, 7, 1000, 3, 12, 1001, 0});
        // A copy made before the run, because a completed call overwrites the table and the old
        // values could not be read from it afterwards. The table should then hold just the six
        // distinct valid ids: 0, 3, 7, 12, 1000 and 1001.
        const Map table = this->cache.GetAll();

        void Run() { this->api.Get(ids, this->api.GetAll()); }
        void CheckAfterSuccess()
        {
            Map expected;
            for (const ElementId& id : ids)
            {
                if (id.AsInt64() >= 0)
                {
                    const auto found = table.find(id);
                    expected[id] = found == table.end() ? TypeParam::kNotFound : found->second;
                }
            }
            EXPECT_EQ(this->cache.GetAll(), expected);
        }
    };
    EXPECT_GT(RunAtEveryFailurePoint(this->Name("Get(ids, GetAll())"), [] { return Case{}; }), 0U);
}

// The reverse lookup from an owner or occupant to its elements.
template <class Traits> class ReverseLookupFailureTest : public CacheAllocationFailureTest<Traits>
{
};
TYPED_TEST_SUITE(ReverseLookupFailureTest, ReverseLookupCaches);

TYPED_TEST(ReverseLookupFailureTest, FailureLeavesTheCacheAndReturnsNothing)
{
    using Base = typename TestFixture::UnchangedOnFailure;
    struct Case : Base
    {
        std::optional<std::vector<ElementId>> result;

        void Run() { result = this->api.Get(ValueFor<TypeParam>(0)); }
        void CheckAfterSuccess()
        {
            std::vector<ElementId> expected;
            for (const auto& [element, value] : this->cache.GetAll())
            {
                if (value == ValueFor<TypeParam>(0))
                {
                    expected.push_back(element);
                }
            }
            // Guards the test itself: with few or no matches, the comparison below would say
            // little about a lookup that has to collect many elements.
            EXPECT_GT(expected.size(), 4U);
            // Vectors compare by position, so the lookup has to return the elements in the order
            // in which the table is iterated, not just the right set.
            EXPECT_EQ(result, expected);
        }
    };
    EXPECT_GT(RunAtEveryFailurePoint(this->Name("Get(value)"), [] { return Case{}; }), 0U);
}

// Move members. libstdc++ moves a map without allocating, so these may have no failure
// point; other standard libraries allocate, and the same checks hold there.
template <class Traits> class MoveFailureTest : public CacheAllocationFailureTest<Traits>
{
};
TYPED_TEST_SUITE(MoveFailureTest, MovableCaches);

// Asks less after a failure than the copy tests do: source and target need only be usable, not
// unchanged. The returned number of failure points is not checked, since it may be 0.
TYPED_TEST(MoveFailureTest, MovesLoseNothingWhenTheyFail)
{
    using Cache = typename TypeParam::Cache;
    using Snapshot = decltype(TypeParam::Snapshot(std::declval<Cache>()));
    struct ConstructCase
    {
        Cache source = FilledCache<TypeParam>();
        const Snapshot before = TypeParam::Snapshot(source);
        std::optional<Cache> target;

        void Run() { target.emplace(std::move(source)); }
        void CheckAfterFailure()
        {
            EXPECT_FALSE(target.has_value());
            ExpectUsable<TypeParam>(source);
        }
        void CheckAfterSuccess()
        {
            ASSERT_TRUE(target.has_value());
            EXPECT_EQ(TypeParam::Snapshot(*target), before);
            // Asks for more than the usual valid but unspecified state of a moved-from object: the
            // source must equal a newly built cache, with no flags or lock groups left behind.
            EXPECT_EQ(TypeParam::Snapshot(source), TypeParam::Snapshot(Cache{}));
        }
    };
    struct AssignCase
    {
        Cache source = FilledCache<TypeParam>();
        // Holds ids 20 to 48 before the assignment, so that entries or groups of its own that
        // survived the move would make the snapshots differ.
        Cache target = FilledCache<TypeParam>(20);
        const Snapshot before = TypeParam::Snapshot(source);

        void Run() { target = std::move(source); }
        void CheckAfterFailure()
        {
            ExpectUsable<TypeParam>(source);
            ExpectUsable<TypeParam>(target);
        }
        void CheckAfterSuccess()
        {
            EXPECT_EQ(TypeParam::Snapshot(target), before);
            EXPECT_EQ(TypeParam::Snapshot(source), TypeParam::Snapshot(Cache{}));
        }
    };
    RunAtEveryFailurePoint(this->Name("move constructor"), [] { return ConstructCase{}; });
    RunAtEveryFailurePoint(this->Name("move assignment"), [] { return AssignCase{}; });
}

// Lock groups of the edit-privilege cache.
class LockGroupFailureTest : public CacheAllocationFailureTest<EditPrivilegeTraits>
{
protected:
    /// SetElementsLock is all or nothing: when it fails, every group and every flag is as it
    /// was.
    struct SetLockCase
    {
        // `lockId` and `elements` come first because the tests set them by position in
        // `SetLockCase{id, list}`; the members after them use their own initializers.
        std::wstring lockId;
        std::vector<ElementId> elements;
        ElementEditPrivilegeManager cache = FilledCache<EditPrivilegeTraits>();
        const ElementMap<bool> flagsBefore = cache.GetAll();
        const ElementLockGroupMap groupsBefore = cache.GetAllElementsLock();

        void Run()
        {
            IElementEditPrivilegeManager& api = cache;
            api.SetElementsLock(lockId, elements);
        }
        void CheckAfterFailure()
        {
            EXPECT_EQ(cache.GetAllElementsLock(), groupsBefore);
            EXPECT_EQ(cache.GetAll(), flagsBefore);
        }
        void CheckAfterSuccess()
        {
            ElementLockGroupMap expected = groupsBefore;
            expected.insert_or_assign(lockId, elements);
            EXPECT_EQ(cache.GetAllElementsLock(), expected);
            EXPECT_EQ(cache.GetAll(), flagsBefore);
        }
    };
};

TEST_F(LockGroupFailureTest, SetElementsLockLeavesTheGroupsAsTheyWereWhenItFails)
{
    const std::vector<ElementId> list = Ids({40, 41, -2, 40, 43, 44, 45, 46, 47});
    const std::wstring newLock = L"a lock id too long for the string's own buffer";
    auto run =
        [](const char* what, const std::wstring& lockId, const std::vector<ElementId>& elements)
    {
        return RunAtEveryFailurePoint(std::string("ElementEditPrivilegeManager::SetElementsLock(") +
                                          what + ")",
                                      [&] {
                                          return SetLockCase{lockId, elements};
                                      });
    };
    EXPECT_GT(run("new group", newLock, list), 0U);
    EXPECT_GT(run("replaced by a longer list", L"B", list), 0U);
    // A list no longer than the group's own takes its place in the group's buffer.
    EXPECT_EQ(run("replaced by a list as long", L"B", Ids({7, 8, 9})), 0U);
}

// A copy assignment onto a cache with the same lock ids keeps the target's groups and gives
// each the source's list, in its own buffer or in a copy made first; when an allocation fails,
// in those copies or in the flags' assignment after them (the target has a flag fewer, so that
// it allocates), every group and flag is as it was. Where every list fits, only the pairing
// allocates.
TEST_F(LockGroupFailureTest, CopyAssignmentOntoTheSameLockIdsKeepsTheTargetWholeWhenItFails)
{
    using Groups = std::vector<std::pair<std::wstring, std::vector<ElementId>>>;
    const std::wstring longName = L"a lock id too long for the string's own buffer";
    const Groups sourceGroups = {{longName, Ids({1, 2, 3, 5, 8})}, {L"B", Ids({4})},
                                 {L"C", Ids({6, 7, 8, 9})},        {L"D", Ids({10, 11})},
                                 {L"E", Ids({12, 13, 14})},        {L"F", Ids({15})}};
    // Longer and shorter lists than the source's, under the same lock ids.
    const Groups sameIds = {{longName, Ids({9})},      {L"B", Ids({1, 2, 3})},
                            {L"C", Ids({1, 2})},       {L"D", Ids({1, 2, 3, 4, 5, 6})},
                            {L"E", Ids({16, 17, 18})}, {L"F", Ids({19, 20})}};
    const Groups sameIdsInAnotherOrder(sameIds.rbegin(), sameIds.rend());
    const Groups oneIdOther = [&sameIds]
    {
        Groups groups = sameIds;
        groups.back().first = L"G";
        return groups;
    }();
    using Snapshot = decltype(EditPrivilegeTraits::Snapshot(ElementEditPrivilegeManager{}));
    struct Case
    {
        const Groups& sourceGroups;
        const Groups& targetGroups;
        int targetFlags;
        ElementEditPrivilegeManager source =
            WithGroups(FilledCache<EditPrivilegeTraits>(), sourceGroups);
        ElementEditPrivilegeManager target =
            WithGroups(FilledCache<EditPrivilegeTraits>(20, targetFlags), targetGroups);
        const Snapshot sourceBefore = EditPrivilegeTraits::Snapshot(source);
        const Snapshot targetBefore = EditPrivilegeTraits::Snapshot(target);

        static ElementEditPrivilegeManager WithGroups(ElementEditPrivilegeManager cache,
                                                      const Groups& groups)
        {
            cache.DeleteAllElementsLock();
            for (const auto& [lockId, elements] : groups)
            {
                cache.SetElementsLock(lockId, elements);
            }
            return cache;
        }
        void Run() { target = source; }
        void CheckAfterFailure()
        {
            EXPECT_EQ(EditPrivilegeTraits::Snapshot(source), sourceBefore);
            EXPECT_EQ(EditPrivilegeTraits::Snapshot(target), targetBefore);
        }
        void CheckAfterSuccess() { EXPECT_EQ(EditPrivilegeTraits::Snapshot(target), sourceBefore); }
    };
    auto run = [&sourceGroups](const char* name, const Groups& targetGroups, int targetFlags)
    {
        return RunAtEveryFailurePoint(
            std::string("ElementEditPrivilegeManager copy assignment onto ") + name,
            [&] {
                return Case{sourceGroups, targetGroups, targetFlags};
            });
    };
    for (const auto& [name, targetGroups] :
         {std::pair{"the same lock ids", &sameIds},
          std::pair{"the same lock ids in another order", &sameIdsInAnotherOrder},
          std::pair{"as many groups, one lock id another", &oneIdOther}})
    {
        EXPECT_GT(run(name, *targetGroups, kFilledElements - 1), 0U);
    }
    // Lists no longer than the target's go into its buffers, and a flags' table as large as
    // the source's reuses its nodes: the pairs' own list is the one allocation.
    const Groups longerLists = {{L"F", Ids({1, 2})}, {L"E", Ids({1, 2, 3})},
                                {L"D", Ids({1, 2})}, {L"C", Ids({1, 2, 3, 4})},
                                {L"B", Ids({1})},    {longName, Ids({1, 2, 3, 4, 5, 6})}};
    EXPECT_EQ(run("the same lock ids, lists as long or longer", longerLists, kFilledElements), 1U);
}

TEST_F(LockGroupFailureTest, GetElementIdsByLockIdLeavesTheCallersListAsItWasWhenItFails)
{
    struct Case : UnchangedOnFailure
    {
        // Has to match the name FilledCache builds for `firstElement` 0; with any other name, `at`
        // in the success check would throw.
        const std::wstring lockId = L"a group with a long name 0";
        const std::vector<ElementId> callersBefore = Ids({1, 2});
        std::vector<ElementId> callers = callersBefore;

        void Run() { api.GetElementIdsByLockId(lockId, callers); }
        void CheckAfterFailure()
        {
            UnchangedOnFailure::CheckAfterFailure();
            EXPECT_EQ(callers, callersBefore);
        }
        // The group holds 1, 2, 3, 5 and 8, so the caller's earlier 1 and 2 must be replaced:
        // appending would give seven ids instead of five.
        void CheckAfterSuccess() { EXPECT_EQ(callers, cache.GetAllElementsLock().at(lockId)); }
    };
    EXPECT_GT(RunAtEveryFailurePoint("ElementEditPrivilegeManager::GetElementIdsByLockId",
                                     [] { return Case{}; }),
              0U);
}

} // namespace
} // namespace zavo::testing
