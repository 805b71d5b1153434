#pragma once

#include "zavo/WeakReferenceable.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zavo::detail
{

/// The id of a table's first placeholder entry; the others follow it. Negative, so no cache
/// stores it through its own operations (a host may, through GetAll()).
inline constexpr std::int64_t kFirstPlaceholder = std::numeric_limits<std::int64_t>::min();

template <class Map> void ErasePlaceholdersBefore(Map& target, std::int64_t end) noexcept
{
    for (std::int64_t id = kFirstPlaceholder; id != end; ++id)
    {
        target.erase(typename Map::key_type(id));
    }
}

/// Adds entries on the placeholder ids, in order, until `target` holds `size` entries: nodes
/// for the map's own assignment to reuse. Returns false, with `target` as it was, when one of
/// those ids is stored already; when an allocation fails, the added entries are erased again.
template <class Map> bool AddPlaceholders(Map& target, std::size_t size)
{
    std::int64_t next = kFirstPlaceholder;
    try
    {
        for (; target.size() < size; ++next)
        {
            if (!target.try_emplace(typename Map::key_type(next)).second)
            {
                ErasePlaceholdersBefore(target, next);
                return false;
            }
        }
    }
    catch (...)
    {
        ErasePlaceholdersBefore(target, next);
        throw;
    }
    return true;
}

/// Assigns `source` to `target`, leaving `target` as it was when an allocation fails. For a
/// type that copies without throwing, the map's own assignment: it reuses the target's nodes,
/// so with as many nodes as the source has entries it allocates at most a bucket array, and
/// that before it changes the target (the allocation tests check every failure point). A
/// target short of at most half its own entries first gets the missing nodes as placeholder
/// entries, erased again if anything fails; one shorter than that, or another type, takes a
/// copy made apart (the limit is measured: "Decisions" in docs/performance.md).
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
        const std::size_t missing = source.size() - held;
        if (2 * missing <= held && AddPlaceholders(target, source.size()))
        {
            try
            {
                target = source;
            }
            catch (...)
            {
                ErasePlaceholdersBefore(target,
                                        kFirstPlaceholder + static_cast<std::int64_t>(missing));
                throw;
            }
            return;
        }
    }
    Map copy(source);
    target.swap(copy);
}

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
