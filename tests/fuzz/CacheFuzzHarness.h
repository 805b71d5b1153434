#pragma once

// The differential program run by each cache's fuzz target: the input bytes become a
// sequence of operations, each applied to two caches of the class under test and to their
// reference models; every result, every warning and the whole state of both caches are
// compared after each operation.

#include "FuzzSupport.h"
#include "ReferenceModels.h"
#include "WarningSinks.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/UniqueString.h"
#include "zavo/WeakReferenceable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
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

/// What a subject gives the harness, for a cache class C:
///   Cache, Interface, Value; kRules (reference::CacheRules<Value>);
///   kMovable: C has move members (else an rvalue is copied);
///   kReverseLookup, kReturningGet, kFillingGet, kLockGroups: which operations C has;
///   static Value ReadValue(FuzzInput&).
/// Other cache classes, for QueryObject: OtherClassTypes() lists their class types.
template <class Subject> class CacheProgram
{
    using Cache = typename Subject::Cache;
    using Interface = typename Subject::Interface;
    using Value = typename Subject::Value;
    using Map = ElementMap<Value>;
    using Table = reference::ElementTable<Value>;

    struct Slot
    {
        std::unique_ptr<Cache> cache = std::make_unique<Cache>();
        Table table{Subject::kRules};
        reference::LockGroups groups;
    };

public:
    explicit CacheProgram(FuzzInput& input) : m_input(input) {}

    void Run()
    {
        constexpr int kMostSteps = 256;
        for (int step = 0; step < kMostSteps && !m_input.AtEnd(); ++step)
        {
            Step();
            CheckWarnings();
            for (const Slot& slot : m_slots)
            {
                CheckState(slot);
            }
        }
    }

private:
    void Step()
    {
        const std::uint8_t operation = m_input.Byte();
        Slot& slot = m_slots[m_input.Byte() % 2];
        Interface& api = *slot.cache;
        switch (operation % 20)
        {
        case 0:
        case 1:
        {
            const std::int64_t element = m_input.ElementValue();
            const Value value = Subject::ReadValue(m_input);
            api.Set(ElementId(element), value);
            slot.table.Set(element, value, m_expected);
            break;
        }
        case 2:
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
                slot.table.Set(element.AsInt64(), value, m_expected);
            }
            break;
        }
        case 3:
        {
            const std::int64_t element = m_input.ElementValue();
            api.Delete(ElementId(element));
            slot.table.Delete(element);
            break;
        }
        case 4:
        {
            const std::vector<std::int64_t> elements = ReadIdList(m_input, 6);
            api.Delete(ToIds(elements));
            for (const std::int64_t element : elements)
            {
                slot.table.Delete(element);
            }
            break;
        }
        case 5:
        case 6:
        {
            const std::int64_t element = m_input.ElementValue();
            const Value answer = std::as_const(api).Get(ElementId(element));
            ZAVO_FUZZ_CHECK(answer == slot.table.Get(element, m_expected));
            break;
        }
        case 7:
            BatchGet(slot, api);
            break;
        case 8:
            if constexpr (Subject::kReverseLookup)
            {
                const Value value = Subject::ReadValue(m_input);
                CheckReverseLookup(std::as_const(api).Get(value), slot, value);
            }
            break;
        case 9:
        {
            // Writes through the live table bypass every test, invalid ids included.
            const std::int64_t element = m_input.ElementValue();
            const Value value = Subject::ReadValue(m_input);
            api.GetAll()[ElementId(element)] = value;
            slot.table.Write(element, value);
            break;
        }
        case 10:
            api.Clear();
            slot.table.Clear();
            break;
        case 11:
            CopyOrMove(slot);
            break;
        case 12:
            CheckClassIdentity(*slot.cache);
            break;
        case 13:
            if constexpr (Subject::kLockGroups)
            {
                const std::wstring lockId = ReadLockId(m_input);
                const std::vector<std::int64_t> elements = ReadIdList(m_input, 5);
                api.SetElementsLock(lockId, ToIds(elements));
                slot.groups.Set(lockId, elements);
            }
            break;
        case 14:
            if constexpr (Subject::kLockGroups)
            {
                const std::wstring lockId = ReadLockId(m_input);
                std::vector<ElementId> callers = ToIds(ReadIdList(m_input, 3));
                std::as_const(api).GetElementIdsByLockId(lockId, callers);
                ZAVO_FUZZ_CHECK(ToValues(callers) == slot.groups.Get(lockId));
            }
            break;
        case 15:
            if constexpr (Subject::kLockGroups)
            {
                const std::wstring lockId = ReadLockId(m_input);
                api.DeleteElementsLock(lockId);
                slot.groups.Delete(lockId);
            }
            break;
        case 16:
            if constexpr (Subject::kLockGroups)
            {
                api.DeleteAllElementsLock();
                slot.groups.DeleteAll();
            }
            break;
        case 17:
        {
            // Live views stay the cache's own tables.
            ZAVO_FUZZ_CHECK(&std::as_const(api).GetAll() == &api.GetAll());
            if constexpr (Subject::kLockGroups)
            {
                ZAVO_FUZZ_CHECK(&api.GetAllElementsLock() == &slot.cache->GetAllElementsLock());
            }
            break;
        }
        default:
        {
            // Several reads in a row on a cache nobody changes in between.
            const std::int64_t element = m_input.ElementValue();
            const Value first = std::as_const(api).Get(ElementId(element));
            ZAVO_FUZZ_CHECK(first == std::as_const(api).Get(ElementId(element)));
            slot.table.Get(element, m_expected);
            slot.table.Get(element, m_expected);
            break;
        }
        }
    }

    void BatchGet(Slot& slot, Interface& api)
    {
        const std::vector<std::int64_t> elements = ReadIdList(m_input, 6);
        const bool filling =
            !Subject::kReturningGet || (Subject::kFillingGet && m_input.Byte() % 2);
        if (!filling)
        {
            if constexpr (Subject::kReturningGet)
            {
                const Map answers = std::as_const(api).Get(ToIds(elements));
                ZAVO_FUZZ_CHECK(SameEntries(answers, slot.table.BatchGet(elements, m_expected)));
            }
            return;
        }
        if constexpr (Subject::kFillingGet)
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
    }

    /// The elements of that value, each once, in the order the live table iterates them.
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
        Slot& target = m_slots[m_input.Byte() % 2];
        Slot& source = chosen;
        const std::uint64_t assignmentsBefore = WeakReferenceable::CopyAssignmentCount();
        std::uint64_t expectedAssignments = assignmentsBefore;
        switch (m_input.Byte() % 4)
        {
        case 0:
        {
            auto copy = std::make_unique<Cache>(*source.cache);
            target.cache = std::move(copy);
            target.table = source.table;
            target.groups = source.groups;
            break;
        }
        case 1:
            ZAVO_FUZZ_CHECK(&(*target.cache = *source.cache) == target.cache.get());
            target.table = source.table;
            target.groups = source.groups;
            ++expectedAssignments;
            break;
        case 2:
        {
            auto moved = std::make_unique<Cache>(std::move(*source.cache));
            target.cache = std::move(moved);
            MoveModel(target, source);
            break;
        }
        default:
            ZAVO_FUZZ_CHECK(&(*target.cache = std::move(*source.cache)) == target.cache.get());
            ++expectedAssignments;
            MoveModel(target, source);
            break;
        }
        ZAVO_FUZZ_CHECK(WeakReferenceable::CopyAssignmentCount() == expectedAssignments);
    }

    /// A move takes everything and leaves the source new; without move members an rvalue
    /// is copied and the source keeps everything. Onto itself, nothing changes.
    static void MoveModel(Slot& target, Slot& source)
    {
        if (&target == &source)
        {
            return;
        }
        target.table = source.table;
        target.groups = source.groups;
        if constexpr (Subject::kMovable)
        {
            source.table.Clear();
            source.groups.DeleteAll();
        }
    }

    void CheckClassIdentity(const Cache& cache)
    {
        const char* classType = Cache::ClassType();
        ZAVO_FUZZ_CHECK(classType == Cache::ClassType());
        const UniqueString* interned = UniqueString::Find(Subject::kRules.className, false);
        ZAVO_FUZZ_CHECK(interned != nullptr && classType == interned->GetContent().c_str());

        const Interface& api = cache;
        const std::string sameText = Subject::kRules.className;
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
        const std::vector<DebugWarning> reported = m_recorder.Take();
        ZAVO_FUZZ_CHECK(reported.size() == m_expected.size());
        for (std::size_t index = 0; index < reported.size(); ++index)
        {
            const DebugWarning& warning = reported[index];
            ZAVO_FUZZ_CHECK(warning.function == m_expected[index].function);
            ZAVO_FUZZ_CHECK(warning.message == m_expected[index].message);
            ZAVO_FUZZ_CHECK(warning.file == Subject::kRules.sourceFile);
            ZAVO_FUZZ_CHECK(warning.line > 0);
            ZAVO_FUZZ_CHECK(warning.author == Subject::kRules.author);
            ZAVO_FUZZ_CHECK(warning.date == L"2021-07-08");
        }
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
    testing::WarningCapture m_recorder;
    std::vector<ExpectedWarning> m_expected;
    std::array<Slot, 2> m_slots;
};

} // namespace zavo::fuzz
