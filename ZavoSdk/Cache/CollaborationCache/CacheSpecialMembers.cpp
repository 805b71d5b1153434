/*
 * Instantiates the all-or-nothing map assignment for the value types the caches store: long long,
 * int and bool.
 */
#include "CollaborationCache/internal/CacheSpecialMembers.h"

namespace zavo::detail
{

template void AssignAllOrNothing(ElementMap<long long>&, const ElementMap<long long>&);
template void AssignAllOrNothing(ElementMap<int>&, const ElementMap<int>&);
template void AssignAllOrNothing(ElementMap<bool>&, const ElementMap<bool>&);

} // namespace zavo::detail
