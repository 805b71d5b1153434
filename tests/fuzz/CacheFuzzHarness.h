#pragma once

// The differential program run by each cache's fuzz target: the input bytes become a
// sequence of operations, each applied to one of two caches of the class under test (or
// both, for a copy or a move) and to their reference models; every result, every warning
// and the whole state of each cache the operation reached are compared after it. On some
// steps the warning sink re-enters the cache that warned (clears it, deletes or sets an
// element) from inside its callback, and the model takes the same change at the same point.

#include "FuzzSupport.h"
#include "ReferenceModels.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/UniqueString.h"
#include "zavo/WeakReferenceable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zavo::fuzz
{

inline std::vector<ElementId> ToIds(const std::vector<std::int64_t>& values)
{
    return {values.begin(), values.end()};
}

inline std::vector<std::int64_t> ToValues(const std::vector<ElementId>& ids)
{
    std::vector<std::int64_t> values;
    values.reserve(ids.size());
    for (const ElementId& id : ids)
    {
        values.push_back(id.AsInt64());
    }
    return values;
}

inline std::vector<std::int64_t> ReadIdList(FuzzInput& input, std::size_t limit)
{
    std::vector<std::int64_t> values(input.Count(limit));
    for (std::int64_t& value : values)
    {
        value = input.ElementValue();
    }
    return values;
}

inline std::wstring ReadLockId(FuzzInput& input)
{
    static const std::array<std::wstring, 5> kLockIds{
        L"", L"a", L"A", L"lock", L"a lock id longer than any small-string buffer"};
    return kLockIds[input.Byte() % kLockIds.size()];
}

/// What a step does: the step's first byte modulo kCacheOperations. The committed corpora
/// decode by these values and by kCacheOperations, so neither may change: a new operation
/// would change what every committed input does. Set and Get have two values each (kSet2,
/// kGet2), so that an input makes them twice as often as any other operation.
enum class CacheOperation : std::uint8_t
{
    kSet = 0,
    kSet2 = 1,
    kBatchSet = 2,
    kDelete = 3,
    kBatchDelete = 4,
    kGet = 5,
    kGet2 = 6,
    kBatchGet = 7,
    kReverseLookup = 8,
    kWriteThroughGetAll = 9,
    kClear = 10,
    kCopyOrMove = 11,
    kClassIdentity = 12,
    kSetElementsLock = 13,
    kGetElementIdsByLockId = 14,
    kDeleteElementsLock = 15,
    kDeleteAllElementsLock = 16,
    kLiveViews = 17,
    kWithOwnTable = 18,
    kArmReactionOrRepeatGet = 19,
};
inline constexpr int kCacheOperations = 20;
static_assert(static_cast<int>(CacheOperation::kArmReactionOrRepeatGet) + 1 == kCacheOperations);

/// What the warning sink does to the cache that warned: a byte modulo 3, fixed as
/// CacheOperation is.
enum class Reaction : std::uint8_t
{
    kClear = 0,
    kDelete = 1,
    kSet = 2,
};

/// Which batch operation CacheOperation::kWithOwnTable gives the cache's own live view: a
/// byte modulo 3, fixed as CacheOperation is.
enum class OwnTableOperation : std::uint8_t
{
    kSetOwnTable = 0,
    kFillingGetIntoOwnTable = 1,
    kSetElementsLockToAnOwnGroup = 2,
};

/// Which special member CacheOperation::kCopyOrMove runs: a byte modulo 4, fixed as
/// CacheOperation is.
enum class CopyOrMoveForm : std::uint8_t
{
    kCopyConstruct = 0,
    kCopyAssign = 1,
    kMoveConstruct = 2,
    kMoveAssign = 3,
};

/// What a subject gives the harness, for a cache class C:
///   Cache, and C's description (kinds::CacheDescription) and expectations (CacheExpectations);
///   static Value ReadValue(FuzzInput&).
/// Other cache classes, for QueryObject: OtherClassTypes() lists their class types.
template <class Subject> class CacheProgram
{
    using Cache = typename Subject::Cache;
    using Interface = typename Subject::Interface;
    using Value = typename Subject::Value;
    using Map = ElementMap<Value>;
    using Table = reference::ElementTable<Subject>;

    struct Slot
    {
        std::unique_ptr<Cache> cache = std::make_unique<Cache>();
        Table table;
        reference::LockGroups groups;
    };

public:
    explicit CacheProgram(FuzzInput& input)
        : m_input(input),
          m_recorder(WarningSource{Subject::kClassName,
                                   Subject::kSourceFile,
                                   Subject::kAuthor,
                                   {testing::kInvalidIdMessage, Subject::kRefusedValueMessage}})
    {
        m_recorder.ReactWith(&CacheProgram::ReactInCache, this);
    }
    CacheProgram(const CacheProgram&) = delete;
    CacheProgram& operator=(const CacheProgram&) = delete;

    void Run()
    {
        constexpr int kMostSteps = 256;
        for (int step = 0; step < kMostSteps && !m_input.AtEnd(); ++step)
        {
            m_reached = {};
            m_inCache = m_armed;
            m_inModel = std::exchange(m_armed, std::nullopt);
            Step();
            ZAVO_FUZZ_CHECK(m_inCache.has_value() == m_inModel.has_value());
            m_inCache.reset();
            m_inModel.reset();
            CheckWarnings();
            // A cache no operation reached keeps the state last checked.
            for (std::size_t index = 0; index < m_slots.size(); ++index)
            {
                if (m_reached[index])
                {
                    CheckState(m_slots[index]);
                }
            }
        }
    }

private:
    /// What the sink does to the cache that warned, from inside its callback, on the first
    /// warning of the step after the one that armed it.
    struct ArmedReaction
    {
        Reaction kind;
        std::int64_t element; // for Delete and Set
        Value value;          // for Set
    };

    void ArmReaction()
    {
        const auto kind = static_cast<Reaction>(m_input.Byte() % 3);
        const std::int64_t element = m_input.ElementValue();
        m_armed = ArmedReaction{kind, element, Subject::ReadValue(m_input)};
    }

    static void ReactInCache(void* program)
    {
        auto& self = *static_cast<CacheProgram*>(program);
        if (!self.m_inCache)
        {
            return;
        }
        const ArmedReaction reaction = *std::exchange(self.m_inCache, std::nullopt);
        Interface& api = *self.m_slots[self.m_stepSlot].cache;
        switch (reaction.kind)
        {
        case Reaction::kClear:
            api.Clear();
            break;
        case Reaction::kDelete:
            api.Delete(ElementId(reaction.element));
            break;
        case Reaction::kSet:
            api.Set(ElementId(reaction.element), reaction.value);
            break;
        }
    }

    /// Runs the model's side of ReactInCache, once the model has predicted a warning since
    /// `warningsBefore`.
    void ReactInModel(std::size_t warningsBefore)
    {
        if (!m_inModel || m_expected.size() == warningsBefore)
        {
            return;
        }
        const ArmedReaction reaction = *std::exchange(m_inModel, std::nullopt);
        Table& table = m_slots[m_stepSlot].table;
        switch (reaction.kind)
        {
        case Reaction::kClear:
            table.Clear();
            break;
        case Reaction::kDelete:
            table.Delete(reaction.element);
            break;
        case Reaction::kSet:
            table.Set(reaction.element, reaction.value, m_expected);
            break;
        }
    }

    /// Each runs the model's Set or Get with the reaction its warning sets off.
    void ModelSet(Slot& slot, std::int64_t element, Value value)
    {
        const std::size_t before = m_expected.size();
        slot.table.Set(element, value, m_expected);
        ReactInModel(before);
    }
    Value ModelGet(const Slot& slot, std::int64_t element)
    {
        const std::size_t before = m_expected.size();
        const Value answer = slot.table.Get(element, m_expected);
        ReactInModel(before);
        return answer;
    }

    Slot& ReadSlot()
    {
        const std::size_t index = m_input.Byte() % 2;
        m_reached[index] = true;
        return m_slots[index];
    }

    void Step()
    {
        const auto operation = static_cast<CacheOperation>(m_input.Byte() % kCacheOperations);
        Slot& slot = ReadSlot();
        m_stepSlot = static_cast<std::size_t>(&slot - m_slots.data());
        Interface& api = *slot.cache;
        switch (operation)
        {
        case CacheOperation::kSet:
        case CacheOperation::kSet2:
        {
            const std::int64_t element = m_input.ElementValue();
            const Value value = Subject::ReadValue(m_input);
            api.Set(ElementId(element), value);
            ModelSet(slot, element, value);
            break;
        }
        case CacheOperation::kBatchSet:
        {
            // The same argument object for both, so both walk it in one iteration order.
            Map values;
            for (std::size_t count = m_input.Count(6); count > 0; --count)
            {
                const std::int64_t element = m_input.ElementValue();
                values.insert_or_assign(ElementId(element), Subject::ReadValue(m_input));
            }
            api.Set(values);
            for (const auto& [element, value] : values)
            {
                ModelSet(slot, element.AsInt64(), value);
            }
            break;
        }
        case CacheOperation::kDelete:
        {
            const std::int64_t element = m_input.ElementValue();
            api.Delete(ElementId(element));
            slot.table.Delete(element);
            break;
        }
        case CacheOperation::kBatchDelete:
        {
            const std::vector<std::int64_t> elements = ReadIdList(m_input, 6);
            api.Delete(ToIds(elements));
            for (const std::int64_t element : elements)
            {
                slot.table.Delete(element);
            }
            break;
        }
        case CacheOperation::kGet:
        case CacheOperation::kGet2:
        {
            const std::int64_t element = m_input.ElementValue();
            const Value answer = std::as_const(api).Get(ElementId(element));
            ZAVO_FUZZ_CHECK(answer == ModelGet(slot, element));
            break;
        }
        case CacheOperation::kBatchGet:
            BatchGet(slot, api);
            break;
        case CacheOperation::kReverseLookup:
            if constexpr (Subject::kReverseLookup)
            {
                const Value value = Subject::ReadValue(m_input);
                CheckReverseLookup(std::as_const(api).Get(value), slot, value);
            }
            break;
        case CacheOperation::kWriteThroughGetAll:
        {
            // Writes through the live table bypass every test, invalid ids included.
            const std::int64_t element = m_input.ElementValue();
            const Value value = Subject::ReadValue(m_input);
            api.GetAll()[ElementId(element)] = value;
            slot.table.Write(element, value);
            break;
        }
        case CacheOperation::kClear:
            api.Clear();
            slot.table.Clear();
            break;
        case CacheOperation::kCopyOrMove:
            CopyOrMove(slot);
            break;
        case CacheOperation::kClassIdentity:
            CheckClassIdentity(*slot.cache);
            break;
        case CacheOperation::kSetElementsLock:
        case CacheOperation::kGetElementIdsByLockId:
        case CacheOperation::kDeleteElementsLock:
        case CacheOperation::kDeleteAllElementsLock:
            if constexpr (Subject::kLockGroups)
            {
                LockGroupStep(operation, slot, api);
            }
            break;
        case CacheOperation::kLiveViews:
        {
            // Live views stay the cache's own tables.
            ZAVO_FUZZ_CHECK(&std::as_const(api).GetAll() == &api.GetAll());
            if constexpr (Subject::kLockGroups)
            {
                ZAVO_FUZZ_CHECK(&api.GetAllElementsLock() == &slot.cache->GetAllElementsLock());
            }
            break;
        }
        case CacheOperation::kWithOwnTable:
            WithOwnTable(slot, api);
            break;
        case CacheOperation::kArmReactionOrRepeatGet:
        {
            if (m_input.Byte() % 2 == 1)
            {
                ArmReaction();
                break;
            }
            // Several reads in a row on a cache nobody changes in between but a reacting
            // sink, which cannot change the answer for an id that warns.
            const std::int64_t element = m_input.ElementValue();
            const Value first = std::as_const(api).Get(ElementId(element));
            ZAVO_FUZZ_CHECK(first == std::as_const(api).Get(ElementId(element)));
            ZAVO_FUZZ_CHECK(first == ModelGet(slot, element));
            ModelGet(slot, element);
            break;
        }
        }
    }

    /// Runs one of the lock-group operations, on a kind that has them.
    void LockGroupStep(CacheOperation operation, Slot& slot, Interface& api)
    {
        switch (operation)
        {
        case CacheOperation::kSetElementsLock:
        {
            const std::wstring lockId = ReadLockId(m_input);
            const std::vector<std::int64_t> elements = ReadIdList(m_input, 5);
            api.SetElementsLock(lockId, ToIds(elements));
            slot.groups.Set(lockId, elements);
            break;
        }
        case CacheOperation::kGetElementIdsByLockId:
        {
            const std::wstring lockId = ReadLockId(m_input);
            std::vector<ElementId> callers = ToIds(ReadIdList(m_input, 3));
            std::as_const(api).GetElementIdsByLockId(lockId, callers);
            ZAVO_FUZZ_CHECK(ToValues(callers) == slot.groups.Get(lockId));
            break;
        }
        case CacheOperation::kDeleteElementsLock:
        {
            const std::wstring lockId = ReadLockId(m_input);
            api.DeleteElementsLock(lockId);
            slot.groups.Delete(lockId);
            break;
        }
        case CacheOperation::kDeleteAllElementsLock:
        default: // Step() gives only the four lock-group operations
            api.DeleteAllElementsLock();
            slot.groups.DeleteAll();
            break;
        }
    }

    /// Runs the batch operations given the cache's own live views as their arguments.
    void WithOwnTable(Slot& slot, Interface& api)
    {
        switch (static_cast<OwnTableOperation>(m_input.Byte() % 3))
        {
        case OwnTableOperation::kSetOwnTable:
        {
            // Each entry is set again, in the order the table iterates them.
            std::vector<std::pair<std::int64_t, Value>> entries;
            for (const auto& [element, value] : api.GetAll())
            {
                entries.emplace_back(element.AsInt64(), value);
            }
            api.Set(api.GetAll());
            for (const auto& [element, value] : entries)
            {
                ModelSet(slot, element, value);
            }
            break;
        }
        case OwnTableOperation::kFillingGetIntoOwnTable:
            if constexpr (Subject::kFillingBatchGet)
            {
                // The answers are those a distinct map equal to the table would receive.
                const std::vector<std::int64_t> elements = ReadIdList(m_input, 6);
                typename Table::Entries expected = slot.table.entries();
                FillingGet(slot, api, elements, api.GetAll(), expected);
                slot.table.Replace(std::move(expected));
            }
            break;
        case OwnTableOperation::kSetElementsLockToAnOwnGroup:
            if constexpr (Subject::kLockGroups)
            {
                const auto& groups = std::as_const(api).GetAllElementsLock();
                if (groups.empty())
                {
                    break;
                }
                const auto& group = *std::next(
                    groups.begin(), static_cast<std::ptrdiff_t>(m_input.Byte() % groups.size()));
                const std::wstring lockId = ReadLockId(m_input);
                const std::vector<std::int64_t> elements = ToValues(group.second);
                api.SetElementsLock(lockId, group.second);
                slot.groups.Set(lockId, elements);
            }
            break;
        }
    }

    void BatchGet(Slot& slot, Interface& api)
    {
        const std::vector<std::int64_t> elements = ReadIdList(m_input, 6);
        const bool filling =
            !Subject::kReturningBatchGet || (Subject::kFillingBatchGet && m_input.Byte() % 2);
        if (!filling)
        {
            if constexpr (Subject::kReturningBatchGet)
            {
                const Map answers = std::as_const(api).Get(ToIds(elements));
                ZAVO_FUZZ_CHECK(SameEntries(answers, slot.table.BatchGet(elements, m_expected)));
            }
            return;
        }
        if constexpr (Subject::kFillingBatchGet)
        {
            // The caller's map starts with entries of its own, which the call may keep.
            Map callers;
            typename Table::Entries expected;
            for (std::size_t count = m_input.Count(3); count > 0; --count)
            {
                const std::int64_t element = m_input.ElementValue();
                const Value value = Subject::ReadValue(m_input);
                callers.insert_or_assign(ElementId(element), value);
                expected[element] = value;
            }
            FillingGet(slot, api, elements, callers, expected);
        }
    }

    /// Runs the batch Get of `elements` into `callers`, whose entries `expected` holds before
    /// the call and the model's answer after it.
    void FillingGet(Slot& slot, Interface& api, const std::vector<std::int64_t>& elements,
                    Map& callers, typename Table::Entries& expected)
    {
        if constexpr (Subject::kLockGroups)
        {
            const bool allEditable = std::as_const(api).Get(ToIds(elements), callers);
            slot.table.FillingGet(elements, expected, m_expected);
            bool expectedAnswer = true;
            for (const std::int64_t element : elements)
            {
                if (element >= 0)
                {
                    expectedAnswer = expectedAnswer && expected.at(element);
                }
            }
            ZAVO_FUZZ_CHECK(allEditable == expectedAnswer);
        }
        else
        {
            std::as_const(api).Get(ToIds(elements), callers);
            slot.table.FillingGet(elements, expected, m_expected);
        }
        ZAVO_FUZZ_CHECK(SameEntries(callers, expected));
    }

    /// Checks that `found` holds the elements of `value`, each once, in the order the live
    /// table iterates them.
    void CheckReverseLookup(const std::vector<ElementId>& found, const Slot& slot, Value value)
    {
        std::vector<std::int64_t> expected = slot.table.ElementsWith(value);
        std::vector<std::int64_t> foundValues = ToValues(found);
        std::vector<std::int64_t> tableOrder;
        for (const auto& [element, stored] : slot.cache->GetAll())
        {
            if (std::find(expected.begin(), expected.end(), element.AsInt64()) != expected.end())
            {
                tableOrder.push_back(element.AsInt64());
            }
        }
        ZAVO_FUZZ_CHECK(foundValues == tableOrder);
        std::sort(foundValues.begin(), foundValues.end());
        ZAVO_FUZZ_CHECK(foundValues == expected); // the model lists them in key order
    }

    /// Copies and moves between the two slots, the same slot included.
    void CopyOrMove(Slot& chosen)
    {
        Slot& target = ReadSlot();
        Slot& source = chosen;
        const std::uint64_t assignmentsBefore = WeakReferenceable::CopyAssignmentCount();
        std::uint64_t expectedAssignments = assignmentsBefore;
        switch (static_cast<CopyOrMoveForm>(m_input.Byte() % 4))
        {
        case CopyOrMoveForm::kCopyConstruct:
        {
            auto copy = std::make_unique<Cache>(*source.cache);
            target.cache = std::move(copy);
            target.table = source.table;
            target.groups = source.groups;
            break;
        }
        case CopyOrMoveForm::kCopyAssign:
            ZAVO_FUZZ_CHECK(&(*target.cache = *source.cache) == target.cache.get());
            target.table = source.table;
            target.groups = source.groups;
            ++expectedAssignments;
            break;
        case CopyOrMoveForm::kMoveConstruct:
        {
            auto moved = std::make_unique<Cache>(std::move(*source.cache));
            target.cache = std::move(moved);
            MoveModel(target, source);
            break;
        }
        case CopyOrMoveForm::kMoveAssign:
            ZAVO_FUZZ_CHECK(&(*target.cache = std::move(*source.cache)) == target.cache.get());
            ++expectedAssignments;
            MoveModel(target, source);
            break;
        }
        ZAVO_FUZZ_CHECK(WeakReferenceable::CopyAssignmentCount() == expectedAssignments);
    }

    /// Moves the model as the cache moves: a move takes everything and leaves the source new;
    /// without move members an rvalue is copied and the source keeps everything. Onto itself,
    /// nothing changes.
    static void MoveModel(Slot& target, Slot& source)
    {
        if (&target == &source)
        {
            return;
        }
        target.table = source.table;
        target.groups = source.groups;
        if constexpr (Subject::kMoveMembers)
        {
            source.table.Clear();
            source.groups.DeleteAll();
        }
    }

    void CheckClassIdentity(const Cache& cache)
    {
        const char* classType = Cache::ClassType();
        ZAVO_FUZZ_CHECK(classType == Cache::ClassType());
        const UniqueString* interned = UniqueString::Find(Subject::kClassName, false);
        ZAVO_FUZZ_CHECK(interned != nullptr && classType == interned->GetContent().c_str());

        const Interface& api = cache;
        const std::string sameText = Subject::kClassName;
        ZAVO_FUZZ_CHECK(api.QueryObject(classType) == static_cast<const void*>(&cache));
        ZAVO_FUZZ_CHECK(api.QueryObject(Interface::InterfaceType()) ==
                        static_cast<const void*>(&api));
        ZAVO_FUZZ_CHECK(api.QueryObject(nullptr) == nullptr);
        ZAVO_FUZZ_CHECK(api.QueryObject(sameText.c_str()) == nullptr);
        for (const char* other : Subject::OtherClassTypes())
        {
            ZAVO_FUZZ_CHECK(api.QueryObject(other) == nullptr);
        }
    }

    void CheckWarnings()
    {
        ZAVO_FUZZ_CHECK(m_recorder.Warnings() == m_expected);
        m_recorder.Forget();
        m_expected.clear();
    }

    void CheckState(const Slot& slot)
    {
        ZAVO_FUZZ_CHECK(SameEntries(slot.cache->GetAll(), slot.table.entries()));
        if constexpr (Subject::kLockGroups)
        {
            const auto& groups = slot.cache->GetAllElementsLock();
            ZAVO_FUZZ_CHECK(groups.size() == slot.groups.groups().size());
            for (const auto& [lockId, elements] : slot.groups.groups())
            {
                const auto found = groups.find(lockId);
                ZAVO_FUZZ_CHECK(found != groups.end() && ToValues(found->second) == elements);
            }
        }
    }

    template <class Entries> static bool SameEntries(const Map& map, const Entries& entries)
    {
        if (map.size() != entries.size())
        {
            return false;
        }
        return std::all_of(entries.begin(), entries.end(),
                           [&map](const auto& entry)
                           {
                               const auto found = map.find(ElementId(entry.first));
                               return found != map.end() && found->second == entry.second;
                           });
    }

    FuzzInput& m_input;
    WarningRecorder m_recorder;
    std::optional<ArmedReaction> m_armed;   // for the next step
    std::optional<ArmedReaction> m_inCache; // this step's, until a warning of the cache fires it
    std::optional<ArmedReaction> m_inModel; // this step's, until a warning of the model fires it
    std::size_t m_stepSlot = 0;
    std::array<bool, 2> m_reached{};
    std::vector<ExpectedWarning> m_expected;
    std::array<Slot, 2> m_slots;
};

} // namespace zavo::fuzz
