#pragma once

#include "zavo/WeakReferenceable.h"

#include <utility>

namespace zavo::detail
{

/// Copy assignment of a cache: the platform base through WeakReferenceable's copy
/// assignment, then each listed map. Assigning a cache to itself leaves its maps unchanged.
template <class Cache, class... Maps>
Cache& CopyAssignCache(Cache& target, const Cache& source, Maps Cache::*... maps)
{
    target.WeakReferenceable::operator=(source);
    if (&target != &source)
    {
        ((target.*maps = source.*maps), ...);
    }
    return target;
}

/// Move assignment of a cache: the platform base through WeakReferenceable's copy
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
