#pragma once

#include "zavo/ElementIdHash.h"
#include "zavo/WeakReferenceable.h"

#include "CollaborationCache/internal/CompilerHints.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace zavo::detail
{

/// The id of a table's first placeholder entry; the others follow it. Negative, so no cache
/// stores it through its own operations (a host may, through GetAll()).
inline constexpr std::int64_t kFirstPlaceholder = std::numeric_limits<std::int64_t>::min();

/// Over a target of at least these many entries the placeholders go first into empty buckets
/// only, trying up to kIdsTriedPerPlaceholder ids for each: such an id is known to be absent
/// without a walk of its bucket, and its node is linked at the front of the table's list, so
/// that the assignment's walk over the nodes it reuses stays in the order they lie in memory.
/// Over a smaller table, which the processor's nearer caches hold, the ids tried in vain cost
/// more than the misses they save (see "Decisions" in docs/performance.md).
inline constexpr std::size_t kEmptyBucketPlaceholdersFromEntries = std::size_t{1} << 14U;
inline constexpr std::size_t kIdsTriedPerPlaceholder = 4;

/// The ids whose buckets are computed and read together, so that their misses overlap.
inline constexpr std::size_t kPlaceholderWindow = 32;

/// The placeholder ids tried: those from kFirstPlaceholder up to `end`, of which the ones in
/// `passedOver`, in increasing order, got no entry.
struct PlaceholdersTried
{
    std::int64_t end = kFirstPlaceholder;
    std::vector<std::int64_t> passedOver;
};

/// Erases the entries that the placeholder ids `tried` got.
template <class Map>
void EraseAddedPlaceholders(Map& target, const PlaceholdersTried& tried) noexcept
{
    auto skipped = tried.passedOver.begin();
    for (std::int64_t id = kFirstPlaceholder; id != tried.end; ++id)
    {
        if (skipped != tried.passedOver.end() && *skipped == id)
        {
            ++skipped;
        }
        else
        {
            target.erase(typename Map::key_type(id));
        }
    }
}

/// Adds entries on the placeholder ids, in order, until `target` holds `size` entries: nodes
/// for the map's own assignment to reuse. Of the first `choosyIds` ids, only those whose bucket
/// is empty get one; an id stored already is passed over. `tried` counts an id only once it is
/// recorded, so that the caller erases exactly the entries added when an allocation fails.
template <class Map>
void AddPlaceholders(Map& target, std::size_t size, std::size_t choosyIds, PlaceholdersTried& tried)
{
    using Key = typename Map::key_type;
    std::array<std::size_t, kPlaceholderWindow> buckets{};
    for (std::size_t choosyLeft = choosyIds; choosyLeft > 0 && target.size() < size;)
    {
        const std::size_t count = std::min(kPlaceholderWindow, choosyLeft);
        choosyLeft -= count;
        for (std::size_t index = 0; index < count; ++index)
        {
            buckets[index] = target.bucket(Key(tried.end + static_cast<std::int64_t>(index)));
        }
        for (std::size_t index = 0; index < count; ++index)
        {
            const auto first = target.begin(buckets[index]);
            if (first != target.end(buckets[index]))
            {
                ZAVO_CACHE_PREFETCH(std::addressof(*first));
            }
        }
        for (std::size_t index = 0; index < count && target.size() < size; ++index, ++tried.end)
        {
            if (target.begin(buckets[index]) != target.end(buckets[index]) ||
                !target.try_emplace(Key(tried.end)).second)
            {
                tried.passedOver.push_back(tried.end);
            }
        }
    }
    for (; target.size() < size; ++tried.end)
    {
        if (!target.try_emplace(Key(tried.end)).second)
        {
            tried.passedOver.push_back(tried.end);
        }
    }
}

/// Assigns `source`, which holds more entries, to `target` by the map's own assignment once
/// placeholders have made up the missing nodes: it reuses the target's nodes, so with as many
/// as the source has entries it allocates at most a bucket array, and that before it changes
/// the target (the allocation tests check every failure point). When an allocation fails,
/// `target` is as it was and the failure passes on.
template <class Map> void AssignThroughPlaceholders(Map& target, const Map& source)
{
    const std::size_t choosyIds = target.size() >= kEmptyBucketPlaceholdersFromEntries
                                      ? kIdsTriedPerPlaceholder * (source.size() - target.size())
                                      : 0;
    PlaceholdersTried tried;
    tried.passedOver.reserve(choosyIds);
    const float loadFactor = target.max_load_factor();
    // The assignment takes the source's buckets and load factor; until then the placeholders
    // go into the target's buckets as they are, without a rehash, which would walk every node
    // for buckets that the assignment replaces.
    target.max_load_factor(std::max(loadFactor, 2 * static_cast<float>(source.size()) /
                                                    static_cast<float>(target.bucket_count())));
    try
    {
        AddPlaceholders(target, source.size(), choosyIds, tried);
        target = source;
    }
    catch (...)
    {
        EraseAddedPlaceholders(target, tried);
        target.max_load_factor(loadFactor);
        throw;
    }
}

/// Onto a target of fewer than these many entries placeholders make up as many nodes as it
/// holds; onto a larger one at most half as many: there the insertions wait on the memory, and
/// beyond that gap the copy made apart costs less (see "Decisions" in docs/performance.md).
inline constexpr std::size_t kPlaceholdersForAsManyBelowEntries = std::size_t{1} << 12U;

/// Assigns `source` to `target`, leaving `target` as it was when an allocation fails. For a
/// type that copies without throwing, the map's own assignment, which reuses the target's
/// nodes: directly onto a target with at least as many entries, and through placeholders onto
/// one short of at most as many entries as it holds below kPlaceholdersForAsManyBelowEntries,
/// at most half as many from there on. Onto one shorter than that, or for another type, a copy
/// made apart takes the target's place.
template <class Map> void AssignAllOrNothing(Map& target, const Map& source)
{
    if constexpr (std::is_nothrow_copy_constructible_v<typename Map::value_type>)
    {
        const std::size_t held = target.size();
        if (held >= source.size())
        {
            target = source;
            return;
        }
        const std::size_t mostMissing = held < kPlaceholdersForAsManyBelowEntries ? held : held / 2;
        if (source.size() - held <= mostMissing)
        {
            AssignThroughPlaceholders(target, source);
            return;
        }
    }
    Map copy(source);
    target.swap(copy);
}

// The element tables' assignments are compiled once, in CacheSpecialMembers.cpp: compiled in
// each cache's source, the placeholders' lookups changed how GCC inlined the cache's own
// lookups there (the single Get called the table's lookup out of line; see "Decisions" in
// docs/performance.md).
extern template void AssignAllOrNothing(ElementMap<long long>&, const ElementMap<long long>&);
extern template void AssignAllOrNothing(ElementMap<int>&, const ElementMap<int>&);
extern template void AssignAllOrNothing(ElementMap<bool>&, const ElementMap<bool>&);

template <class Cache, class... Others, std::size_t... Index>
void SwapInCopies(Cache& target, std::tuple<Others...>& copies, std::index_sequence<Index...>,
                  Others Cache::*... others) noexcept
{
    ((target.*others).swap(std::get<Index>(copies)), ...);
}

/// Copy-assigns a cache: `table`, the element table, and the `others` (a cache's
/// further containers) together, then the platform base through WeakReferenceable's copy
/// assignment. When an allocation fails the target keeps everything it held: the others are
/// copied before anything changes, the table is assigned all or nothing, and the copies then
/// swapped in. Assigning a cache to itself leaves its containers unchanged.
template <class Cache, class Table, class... Others>
Cache& CopyAssignCache(Cache& target, const Cache& source, Table Cache::*table,
                       Others Cache::*... others)
{
    if (&target != &source)
    {
        std::tuple<Others...> copies(source.*others...);
        AssignAllOrNothing(target.*table, source.*table);
        SwapInCopies(target, copies, std::index_sequence_for<Others...>{}, others...);
    }
    target.WeakReferenceable::operator=(source);
    return target;
}

/// Move-assigns a cache: the platform base through WeakReferenceable's copy
/// assignment (it has no move form), then each listed map moved over; the source is left
/// empty. Moving a cache onto itself leaves its maps unchanged.
template <class Cache, class... Maps>
Cache& MoveAssignCache(Cache& target, Cache& source, Maps Cache::*... maps)
{
    target.WeakReferenceable::operator=(source);
    if (&target != &source)
    {
        ((target.*maps = std::move(source.*maps)), ...);
        ((source.*maps).clear(), ...);
    }
    return target;
}

} // namespace zavo::detail
