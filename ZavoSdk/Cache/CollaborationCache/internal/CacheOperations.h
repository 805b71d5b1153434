#pragma once

#include "CollaborationCache/internal/CacheDynamicClass.h"
#include "CollaborationCache/internal/CacheWarning.h"
#include "CollaborationCache/internal/CompilerHints.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zavo::detail
{

/// What distinguishes one cache's values: the answer for an absent or invalid element, the
/// author its warnings carry, and whether Set refuses the not-found value (with which warning).
template <class Value> struct CacheValueRules
{
    Value notFound;
    const wchar_t* author;
    const wchar_t* refusedValueMessage; // null: every value is stored
};

inline bool IsValidElementId(const ElementId& element) noexcept
{
    return element.AsInt64() >= 0;
}

/// Whether the single-element Set refuses `value` whatever the element.
template <class Value>
bool RefusesValue(const CacheValueRules<Value>& rules, const Value& value) noexcept
{
    return rules.refusedValueMessage != nullptr && value == rules.notFound;
}

/// Whether the single-element Set stores `value` under `element` without a warning.
template <class Value>
bool IsStorable(const CacheValueRules<Value>& rules, const ElementId& element,
                const Value& value) noexcept
{
    return IsValidElementId(element) && !RefusesValue(rules, value);
}

/// Single-element Set: an invalid id, then a refused value, is reported once and stores
/// nothing; any other value is stored under the element, replacing an earlier one.
template <class Value>
void StoreChecked(ElementMap<Value>& map, const ElementId& element, Value value,
                  const CacheValueRules<Value>& rules, WarningSite site)
{
    if (!IsValidElementId(element))
    {
        ReportWarning(site.file, site.line, site.function, kInvalidElementIdMessage, rules.author);
        return;
    }
    if (RefusesValue(rules, value))
    {
        ReportWarning(site.file, site.line, site.function, rules.refusedValueMessage, rules.author);
        return;
    }
    map.insert_or_assign(element, value);
}

/// Single-element Get of a valid id: the stored value, or `notFound` for an absent element.
template <class Value>
Value LookUpValid(const ElementMap<Value>& map, const ElementId& element, Value notFound)
{
    const auto found = map.find(element);
    return found == map.end() ? notFound : found->second;
}

/// Single-element Get: an invalid id is reported and reads as not found; an absent element
/// reads as not found silently.
template <class Value>
Value LookUpChecked(const ElementMap<Value>& map, const ElementId& element,
                    const CacheValueRules<Value>& rules, WarningSite site)
{
    if (!IsValidElementId(element))
    {
        ReportWarning(site.file, site.line, site.function, kInvalidElementIdMessage, rules.author);
        return rules.notFound;
    }
    return LookUpValid(map, element, rules.notFound);
}

/// Makes room for `entries` in `table`, which is empty, in one step instead of a rehash at
/// every doubling; never shrinks the bucket array the table has already. Returns whether
/// it made room.
// Out of line: it runs once per batch, and inlined it makes the batch functions larger
// around the loops whose single-element operations are inlined.
template <class Map> [[gnu::noinline]] bool ReserveEmpty(Map& table, std::size_t entries)
{
    if (table.empty() && static_cast<double>(entries) >
                             static_cast<double>(table.bucket_count()) * table.max_load_factor())
    {
        table.reserve(entries);
        return true;
    }
    return false;
}

/// Gives back the buckets of a reserve that the stored entries fill less than half of, so
/// that refused entries leave no room behind that Clear would keep. An empty table is
/// replaced, which allocates nothing, and keeps its maximum load factor.
// Out of line for the reason ReserveEmpty is.
template <class Map> [[gnu::noinline]] void ReleaseUnfilledReserve(Map& table)
{
    if (table.empty())
    {
        Map fresh;
        fresh.max_load_factor(table.max_load_factor());
        table = std::move(fresh);
    }
    else if (static_cast<double>(table.size()) <
             0.5 * static_cast<double>(table.bucket_count()) * table.max_load_factor())
    {
        table.rehash(0);
    }
}

/// Gives back a batch's unfilled reserve on every way out of the batch: Done() when it
/// completes, which passes on a failure to give the room back; the destructor when an
/// exception leaves it (a sink's, a failed allocation), and then a failure to give the room
/// back keeps it, the table valid either way, so that the exception under way is the one the
/// caller gets.
template <class Map> class UnfilledReserveGuard
{
public:
    UnfilledReserveGuard(Map& table, bool reserved) noexcept : m_table(table), m_armed(reserved) {}
    UnfilledReserveGuard(const UnfilledReserveGuard&) = delete;
    UnfilledReserveGuard& operator=(const UnfilledReserveGuard&) = delete;
    ~UnfilledReserveGuard()
    {
        if (m_armed)
        {
            try
            {
                ReleaseUnfilledReserve(m_table);
            }
            catch (const std::bad_alloc&)
            {
                // The room stays.
            }
        }
    }

    void Done()
    {
        if (m_armed)
        {
            m_armed = false;
            ReleaseUnfilledReserve(m_table);
        }
    }

private:
    Map& m_table;
    bool m_armed;
};

/// Whether `argument` is `held` itself, not a container equal to it.
template <class Argument, class Held>
bool IsSameObject(const Argument& argument, const Held& held) noexcept
{
    return static_cast<const void*>(std::addressof(argument)) ==
           static_cast<const void*>(std::addressof(held));
}

/// What a batch form walks: `argument` itself, or, when `held` (the argument may be one of the
/// cache's own containers, which the single-element operation, an override of it or a warning
/// sink may change or free during the walk), a copy of it made in `copy` before the first
/// step. Only that case pays for the copy.
template <class Container>
const Container& ArgumentAsCalled(const Container& argument, bool held,
                                  std::optional<Container>& copy)
{
    if (!held)
    {
        return argument;
    }
    copy.emplace(argument);
    return *copy;
}

/// Runs `loop(ownCalls)` once: with std::true_type when `cache` is exactly a `Cache`, so that
/// the loop may call Cache's single-element operations directly (qualified, inlinable), which
/// is what the virtual slots hold; with std::false_type otherwise, when a derived class may
/// have overridden them and the loop must call through the slots. Decided once per batch
/// call instead of once per entry.
template <class Cache, class Loop> void WithOwnOrSlotCalls(const Cache& cache, Loop&& loop)
{
    if (IsExactlyOfClass(cache))
    {
        std::forward<Loop>(loop)(std::true_type{});
    }
    else
    {
        std::forward<Loop>(loop)(std::false_type{});
    }
}

/// The cache's single-element Set, as its virtual slot holds it, for each element and value of
/// `entries` in their order. When the slot holds Cache's own Set, what it does with a storable
/// entry is run in place on `table`, and only the entries it warns about go through it.
/// `Rules` are those of Cache's single-element Set, as a template argument so that the loop
/// tests each entry against constants instead of values loaded from the rules.
template <const auto& Rules, class Cache, class Value, class Entries>
void SetEntries(Cache& cache, ElementMap<Value>& table, const Entries& entries)
{
    WithOwnOrSlotCalls(cache,
                       [&cache, &table, &entries](auto ownCalls)
                       {
                           for (const auto& [element, value] : entries)
                           {
                               if constexpr (decltype(ownCalls)::value)
                               {
                                   if (IsStorable(Rules, element, value)) [[likely]]
                                   {
                                       table.insert_or_assign(element, value);
                                   }
                                   else
                                   {
                                       cache.Cache::Set(element, value);
                                   }
                               }
                               else
                               {
                                   cache.Set(element, value);
                               }
                           }
                       });
}

/// Batch Set: the cache's single-element Set, as its virtual slot holds it, for each entry the
/// argument held when the call began, in its iteration order; `values` may be the cache's own
/// table; `Rules` are those of Cache's single-element Set. Merges; never replaces the table.
/// `table` is the cache's own table: when it is empty it can hold no more entries afterwards
/// than the argument has, and gets room for them first; the room the stored entries leave
/// unfilled is given back, also when the batch ends in an exception. (Counting the storable
/// entries first would cost a walk over the argument.)
template <const auto& Rules, class Cache, class Value, class Map>
void SetEach(Cache& cache, ElementMap<Value>& table, const Map& values)
{
    if (IsSameObject(values, table))
    {
        // The single Set, an override of it or a warning sink may change the table under
        // the walk: walk its entries as they are now, in its order. It is not empty, so
        // there is no reserve to make. (Built from the size, not from the iterator range,
        // which would walk the table's nodes twice.)
        std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> entries;
        entries.reserve(values.size());
        for (const auto& entry : values)
        {
            entries.emplace_back(entry);
        }
        SetEntries<Rules>(cache, table, entries);
        return;
    }
    UnfilledReserveGuard<ElementMap<Value>> reserve(table, ReserveEmpty(table, values.size()));
    SetEntries<Rules>(cache, table, values);
    reserve.Done();
}

/// Batch Delete: the cache's single-element Delete, as its virtual slot holds it, for each id the
/// list held when the call began, in list order. `held`: the list may be one of the cache's
/// own containers that the walk may change.
template <class Cache>
void DeleteEach(Cache& cache, const std::vector<ElementId>& elements, bool held = false)
{
    std::optional<std::vector<ElementId>> copy;
    const std::vector<ElementId>& ids = ArgumentAsCalled(elements, held, copy);
    WithOwnOrSlotCalls(cache,
                       [&cache, &ids](auto ownCalls) ZAVO_CACHE_FLATTEN
                       {
                           for (const ElementId& element : ids)
                           {
                               if constexpr (decltype(ownCalls)::value)
                               {
                                   cache.Cache::Delete(element);
                               }
                               else
                               {
                                   cache.Delete(element);
                               }
                           }
                       });
}

struct IgnoreAnswer
{
    template <class Value> void operator()(const Value& /*answer*/) const noexcept {}
};

/// The answer of Cache's single-element Get for a valid id: run in place when `OwnCalls` (the
/// slot holds Cache's own Get), through the slot otherwise.
template <const auto& Rules, class Cache, class OwnCalls>
auto AnswerOf(const Cache& cache, const ElementId& element, OwnCalls /*ownCalls*/)
{
    if constexpr (OwnCalls::value)
    {
        return LookUpValid(cache.Cache::GetAll(), element, Rules.notFound);
    }
    else
    {
        return cache.Get(element);
    }
}

/// Batch Get: invalid ids are skipped silently; every valid id gets the answer of the
/// cache's single-element Get, as its virtual slot holds it, in `result` (a repeated id keeps
/// its last answer). Each answer is also handed to `onAnswer`. `result` is empty, and gets
/// room for one entry per valid id first; the room that repeated ids leave unfilled is given
/// back. (An exception leaves `result` to be destroyed by the caller.) The ids walked are those the
/// list held when the call began; `held`: the list may be one of the cache's own containers
/// that the walk may change.
/// `Rules` are those of Cache's single-element Get, so that a batch can run what that Get
/// does with a valid id in its own loop, with the rules as constants.
template <const auto& Rules, class Cache, class Value, class OnAnswer = IgnoreAnswer>
void GetEachInto(const Cache& cache, const std::vector<ElementId>& elements,
                 ElementMap<Value>& result, OnAnswer onAnswer = {}, bool held = false)
{
    std::optional<std::vector<ElementId>> copy;
    const std::vector<ElementId>& ids = ArgumentAsCalled(elements, held, copy);
    const bool reserved = ReserveEmpty(
        result, static_cast<std::size_t>(std::count_if(ids.begin(), ids.end(), &IsValidElementId)));
    WithOwnOrSlotCalls(cache,
                       [&cache, &ids, &result, &onAnswer](auto ownCalls)
                       {
                           for (const ElementId& element : ids)
                           {
                               if (!IsValidElementId(element))
                               {
                                   continue;
                               }
                               const Value answer = AnswerOf<Rules>(cache, element, ownCalls);
                               result.insert_or_assign(element, answer);
                               onAnswer(answer);
                           }
                       });
    if (reserved)
    {
        ReleaseUnfilledReserve(result);
    }
}

/// Filling batch Get: as GetEachInto, into a map built apart and then moved into `result`,
/// so `result` may be the cache's own table: every answer is read before the table changes.
/// When an allocation fails, `result` keeps its content. `result` keeps its maximum load
/// factor, which the move would otherwise replace.
template <const auto& Rules, class Cache, class Value, class OnAnswer = IgnoreAnswer>
void GetEachReplacing(const Cache& cache, const std::vector<ElementId>& elements,
                      ElementMap<Value>& result, OnAnswer onAnswer = {}, bool held = false)
{
    ElementMap<Value> answers;
    answers.max_load_factor(result.max_load_factor());
    GetEachInto<Rules>(cache, elements, answers, onAnswer, held);
    result = std::move(answers);
}

/// Reverse lookup: every element whose value equals `value`, in the map's iteration order,
/// keys untested; nothing for the not-found value.
template <class Value>
std::vector<ElementId> CollectElementsWithValue(const ElementMap<Value>& map, Value value,
                                                Value notFound)
{
    std::vector<ElementId> elements;
    if (value == notFound)
    {
        return elements;
    }
    for (const auto& [element, stored] : map)
    {
        if (stored == value)
        {
            elements.push_back(element);
        }
    }
    return elements;
}

} // namespace zavo::detail
