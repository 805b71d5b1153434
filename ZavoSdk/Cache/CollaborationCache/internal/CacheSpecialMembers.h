#pragma once

#include "zavo/WeakReferenceable.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zavo::detail
{

/// Assigns `source` to `target`, leaving `target` as it was when an allocation fails. Onto a target
/// with at least as many entries, of a type that copies without throwing, the map's own
/// assignment: it reuses the target's nodes, so it allocates at most a bucket array, and that
/// before it changes the target (the allocation tests check every failure point). Otherwise a
/// copy made apart takes the target's place.
template <class Map> void AssignAllOrNothing(Map& target, const Map& source)
{
    if constexpr (std::is_nothrow_copy_constructible_v<typename Map::value_type>)
    {
        if (target.size() >= source.size())
        {
            target = source;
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
