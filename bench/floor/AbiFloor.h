#pragma once

// The fastest implementation that each cache interface allows: every operation does only
// what its contract needs on valid input (a single Get only finds, a single Set only
// inserts or assigns, no validity test, no warning), compiled into a shared library of its
// own with the module's flags, so that a call reaches it through the same virtual slot and
// library boundary as the module's. The benchmarks hold the module to it.

#include "CacheKindList.h"

#include "zavo/IElementEditPrivilegeManager.h"
#include "zavo/IElementOccupantManager.h"
#include "zavo/IElementOwnerManager.h"
#include "zavo/IElementVersionManager.h"

#include "CollaborationCacheAbiFloor/AbiFloorExport.h"

#include <memory>

namespace zavo::bench
{

/// What Get answers for an element without an entry, as each interface's contract states it:
/// the floor answers it, and so do the benchmarks' bare-map runs, so that every run of a case
/// does the module's work. Written here rather than taken from the tests' expectations, which
/// the benchmarks do not share: -1 for the owner, occupant and version interfaces.
template <class Interface>
inline constexpr kinds::CacheValue<Interface>
    kNotFound = static_cast<kinds::CacheValue<Interface>>(-1);
template <> inline constexpr bool kNotFound<IElementEditPrivilegeManager> = false;

ZAVO_ABI_FLOOR_EXPORT std::unique_ptr<IElementOwnerManager> MakeFloorOwnerManager();
ZAVO_ABI_FLOOR_EXPORT std::unique_ptr<IElementOccupantManager> MakeFloorOccupantManager();
ZAVO_ABI_FLOOR_EXPORT std::unique_ptr<IElementVersionManager> MakeFloorVersionManager();
ZAVO_ABI_FLOOR_EXPORT std::unique_ptr<IElementEditPrivilegeManager> MakeFloorEditPrivilegeManager();

} // namespace zavo::bench
