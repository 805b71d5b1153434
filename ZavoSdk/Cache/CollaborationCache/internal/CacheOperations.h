#pragma once

#include "CollaborationCache/internal/CacheDynamicClass.h"
#include "CollaborationCache/internal/CachePolicy.h"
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

/// Returns whether `element` is one a cache stores: its value is 0 or greater.
inline bool IsValidElementId(const ElementId& element) noexcept
{
    return element.AsInt64() >= 0;
}

/// Returns whether the single-element Set refuses `value`, whatever the element.
template <CachePolicy Policy>
constexpr bool IsRefusedValue(const typename Policy::Value& value) noexcept
{
    return Policy::kRefusedValue.has_value() && value == *Policy::kRefusedValue;
}

/// Returns whether the single-element Set stores `value` under `element` without a warning.
template <CachePolicy Policy>
bool IsStorable(const ElementId& element, const typename Policy::Value& value) noexcept
{
    return IsValidElementId(element) && !IsRefusedValue<Policy>(value);
}

/// Stores `value` under `element`, replacing an earlier value: the single-element Set. An
/// invalid id, then a refused value, is reported once from `site` and stores nothing.
template <CachePolicy Policy>
void SingleSet(ElementMap<typename Policy::Value>& table, const ElementId& element,
               typename Policy::Value value, WarningSite site)
{
    if (!IsValidElementId(element))
    {
        ReportWarning(site.file, site.line, site.function, kInvalidIdMessage, Policy::kAuthor);
        return;
    }
    if (IsRefusedValue<Policy>(value))
    {
        ReportWarning(site.file, site.line, site.function, Policy::kRefusedValueMessage,
                      Policy::kAuthor);
        return;
    }
    table.insert_or_assign(element, value);
}

/// Returns the value stored under the valid id `element`, or `notFound`.
template <class Value>
Value StoredValueOr(const ElementMap<Value>& table, const ElementId& element, Value notFound)
{
    const auto found = table.find(element);
    return found == table.end() ? notFound : found->second;
}

/// Returns the value stored under `element`: the single-element Get. An invalid id is reported
/// from `site` and reads as not found; an absent element reads as not found silently.
template <CachePolicy Policy>
typename Policy::Value SingleGet(const ElementMap<typename Policy::Value>& table,
                                 const ElementId& element, WarningSite site)
{
    if (!IsValidElementId(element))
    {
        ReportWarning(site.file, site.line, site.function, kInvalidIdMessage, Policy::kAuthor);
        return Policy::kNotFound;
    }
    return StoredValueOr(table, element, Policy::kNotFound);
}

/// Makes room for `entries` in `table` when it is empty, in one step instead of a rehash at
/// every doubling; never shrinks the bucket array the table has already. Returns whether it
/// made room. Out of line (see "Decisions" in docs/performance.md).
template <class Map> ZAVO_CACHE_NOINLINE bool ReserveEmpty(Map& table, std::size_t entries)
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
/// replaced, which allocates nothing, and keeps its maximum load factor. Out of line, as
/// ReserveEmpty is.
template <class Map> ZAVO_CACHE_NOINLINE void ReleaseUnfilledReserve(Map& table)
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

/// Makes a batch's reserve in `table` (ReserveEmpty) and gives back what it leaves unfilled
/// (ReleaseUnfilledReserve) on every way out of the batch: Done() when it completes, which
/// passes on a failure to give the room back; the destructor when an exception leaves it (a
/// sink's, a failed allocation), and then a failure to give the room back keeps it, the table
/// valid either way, so that the exception under way is the one the caller gets.
template <class Map> class ReserveGuard
{
public:
    ReserveGuard(Map& table, std::size_t entries)
        : m_table(table), m_armed(ReserveEmpty(table, entries))
    {
    }
    ReserveGuard(const ReserveGuard&) = delete;
    ReserveGuard& operator=(const ReserveGuard&) = delete;
    ~ReserveGuard()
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

    /// Gives back the unfilled reserve of a batch that completed.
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

/// Returns whether `argument` is `storage` itself, not a container equal to it: whether a batch
/// form's walk over `argument` may change or free it when `storage` is the cache's own.
template <class Argument, class Storage>
bool IsReferenceToStorage(const Argument& argument, const Storage& storage) noexcept
{
    return static_cast<const void*>(std::addressof(argument)) ==
           static_cast<const void*>(std::addressof(storage));
}

/// Returns a copy of what `argument` holds, in its iteration order, for a batch form whose walk
/// may change or free `argument`: a list's copy, or a map's entries as a list. Built from the
/// size, not from the iterator range, which would walk a map twice. Always inlined, as
/// QualifiedCalls::Set is.
template <class Container> ZAVO_CACHE_ALWAYS_INLINE auto SnapshotOf(const Container& argument)
{
    if constexpr (std::is_same_v<Container, std::vector<ElementId>>)
    {
        return Container(argument);
    }
    else
    {
        std::vector<std::pair<typename Container::key_type, typename Container::mapped_type>>
            entries;
        entries.reserve(argument.size());
        for (const auto& entry : argument)
        {
            entries.emplace_back(entry);
        }
        return entries;
    }
}

/// Returns the list a batch form over `elements` walks: `elements` itself, or, when the walk may
/// change or free it, its snapshot, made in `snapshot` before the first step. The walk may when
/// `cache` keeps lists of ids besides its table (`Policy::kHoldsIdLists`), which `elements` may
/// be, and is of a derived class, whose overrides may change them; a cache's own single-element
/// Get and Delete of a valid id change no list and report no warning. Constant time: whether
/// `elements` is one of the cache's lists is not asked, which would take a walk over every list.
template <CachePolicy Policy, class Cache>
const std::vector<ElementId>& IdsToWalk(const Cache& cache, const std::vector<ElementId>& elements,
                                        std::optional<std::vector<ElementId>>& snapshot)
{
    if constexpr (Policy::kHoldsIdLists)
    {
        if (!IsExactlyOfClass(cache))
        {
            return snapshot.emplace(SnapshotOf(elements));
        }
    }
    return elements;
}

/// Makes Cache's own single-element calls, qualified so that they inline: what the virtual
/// slots of an object that is exactly a Cache hold. Set and Get run in place what Cache's Set
/// does with a storable entry and its Get with a valid id. Set is always inlined (see
/// "Decisions" in docs/performance.md).
template <CachePolicy Policy, class Cache> struct QualifiedCalls
{
    using Value = typename Policy::Value;
    using Class = std::remove_const_t<Cache>;
    Cache& cache;

    ZAVO_CACHE_ALWAYS_INLINE void Set(ElementMap<Value>& table, const ElementId& element,
                                      const Value& value) const
    {
        if (IsStorable<Policy>(element, value)) [[likely]]
        {
            table.insert_or_assign(element, value);
        }
        else
        {
            cache.Class::Set(element, value);
        }
    }
    void Delete(const ElementId& element) const { cache.Class::Delete(element); }
    Value GetValid(const ElementId& element) const
    {
        return StoredValueOr(cache.Class::GetAll(), element, Policy::kNotFound);
    }
};

/// Makes the single-element calls through the virtual slots of `cache`, which a derived class
/// may have overridden.
template <CachePolicy Policy, class Cache> struct VirtualCalls
{
    using Value = typename Policy::Value;
    Cache& cache;

    void Set(ElementMap<Value>& /*table*/, const ElementId& element, const Value& value) const
    {
        cache.Set(element, value);
    }
    void Delete(const ElementId& element) const { cache.Delete(element); }
    Value GetValid(const ElementId& element) const { return cache.Get(element); }
};

/// Calls `loop(calls)` once, with `calls` the single-element calls as the virtual slots of
/// `cache` hold them: QualifiedCalls when `cache` is exactly a Cache, VirtualCalls otherwise.
/// Decided once per batch instead of once per entry.
template <CachePolicy Policy, class Cache, class Loop>
void WithSingleCalls(Cache& cache, Loop&& loop)
{
    if (IsExactlyOfClass(cache))
    {
        std::forward<Loop>(loop)(QualifiedCalls<Policy, Cache>{cache});
    }
    else
    {
        std::forward<Loop>(loop)(VirtualCalls<Policy, Cache>{cache});
    }
}

/// Calls the single-element Set, as the virtual slot of `cache` holds it, for each element and
/// value of `entries` in their order.
template <CachePolicy Policy, class Cache, class Entries>
void BatchSetEntries(Cache& cache, ElementMap<typename Policy::Value>& table,
                     const Entries& entries)
{
    WithSingleCalls<Policy>(cache,
                            [&table, &entries](auto calls)
                            {
                                for (const auto& [element, value] : entries)
                                {
                                    calls.Set(table, element, value);
                                }
                            });
}

/// Calls the cache's single-element Set, as its virtual slot holds it, for each entry `values`
/// holds when the call begins, in its iteration order: the batch Set, which merges and never
/// replaces the table. `table` is the cache's own table and `values` may be it. An empty table
/// can hold no more entries afterwards than `values` has, so it gets room for them first; the
/// room the stored entries leave unfilled is given back, also when the batch ends in an
/// exception. (Counting the storable entries first would cost a walk over `values`.)
template <CachePolicy Policy, class Cache>
void BatchSet(Cache& cache, ElementMap<typename Policy::Value>& table,
              const ElementMap<typename Policy::Value>& values)
{
    if (IsReferenceToStorage(values, table))
    {
        // The single Set, an override of it or a warning sink may change the table under the
        // walk. It is not empty, so there is no reserve to make.
        BatchSetEntries<Policy>(cache, table, SnapshotOf(values));
        return;
    }
    ReserveGuard reserve(table, values.size());
    BatchSetEntries<Policy>(cache, table, values);
    reserve.Done();
}

/// Calls the cache's single-element Delete, as its virtual slot holds it, for each id
/// `elements` holds when the call begins, in list order: the batch Delete.
template <CachePolicy Policy, class Cache>
void BatchDelete(Cache& cache, const std::vector<ElementId>& elements)
{
    std::optional<std::vector<ElementId>> snapshot;
    const std::vector<ElementId>& ids = IdsToWalk<Policy>(cache, elements, snapshot);
    WithSingleCalls<Policy>(cache,
                            [&ids](auto calls) ZAVO_CACHE_FLATTEN
                            {
                                for (const ElementId& element : ids)
                                {
                                    calls.Delete(element);
                                }
                            });
}

/// Does nothing with an answer of a batch Get.
struct IgnoreAnswer
{
    template <class Value> void operator()(const Value& /*answer*/) const noexcept {}
};

/// Puts into the empty map `result` the answer of the cache's single-element Get, as its
/// virtual slot holds it, for each valid id `elements` holds when the call begins (a repeated
/// id keeps its last answer), and hands each answer to `onAnswer`: the returning batch Get.
/// Invalid ids are skipped silently. `result` gets room for one entry per valid id first; the
/// room that repeated ids leave unfilled is given back. An exception leaves `result` to be
/// destroyed by the caller.
template <CachePolicy Policy, class Cache, class OnAnswer = IgnoreAnswer>
void ReturningBatchGet(const Cache& cache, const std::vector<ElementId>& elements,
                       ElementMap<typename Policy::Value>& result, OnAnswer onAnswer = {})
{
    std::optional<std::vector<ElementId>> snapshot;
    const std::vector<ElementId>& ids = IdsToWalk<Policy>(cache, elements, snapshot);
    ReserveGuard reserve(
        result, static_cast<std::size_t>(std::count_if(ids.begin(), ids.end(), &IsValidElementId)));
    WithSingleCalls<Policy>(cache,
                            [&ids, &result, &onAnswer](auto calls)
                            {
                                for (const ElementId& element : ids)
                                {
                                    if (!IsValidElementId(element))
                                    {
                                        continue;
                                    }
                                    const auto answer = calls.GetValid(element);
                                    result.insert_or_assign(element, answer);
                                    onAnswer(answer);
                                }
                            });
    reserve.Done();
}

/// Replaces the content of `result` with what ReturningBatchGet answers: the filling batch
/// Get. The answers go into a map built apart and then moved into `result`, so `result` may be
/// the cache's own table: every answer is read before the table changes. When an allocation
/// fails, `result` keeps its content. `result` keeps its maximum load factor, which the move
/// would otherwise replace.
template <CachePolicy Policy, class Cache, class OnAnswer = IgnoreAnswer>
void FillingBatchGet(const Cache& cache, const std::vector<ElementId>& elements,
                     ElementMap<typename Policy::Value>& result, OnAnswer onAnswer = {})
{
    ElementMap<typename Policy::Value> answers;
    answers.max_load_factor(result.max_load_factor());
    ReturningBatchGet<Policy>(cache, elements, answers, onAnswer);
    result = std::move(answers);
}

/// Returns every element of `table` whose value equals `value`, in the table's iteration order,
/// keys untested: the reverse lookup. Nothing for the not-found value.
template <CachePolicy Policy>
std::vector<ElementId> ReverseGet(const ElementMap<typename Policy::Value>& table,
                                  typename Policy::Value value)
{
    std::vector<ElementId> elements;
    if (value == Policy::kNotFound)
    {
        return elements;
    }
    for (const auto& [element, stored] : table)
    {
        if (stored == value)
        {
            elements.push_back(element);
        }
    }
    return elements;
}

} // namespace zavo::detail
