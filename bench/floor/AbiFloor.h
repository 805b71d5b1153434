#pragma once

// The fastest implementation that each cache interface allows: every operation does only
// what its contract needs on valid input (a single Get only finds, a single Set only
// inserts or assigns, no validity test, no warning), compiled into a shared library of its
// own with the module's flags, so that a call reaches it through the same virtual slot and
// library boundary as the module's. The benchmarks hold the module to it.

#include "zavo/IElementEditPrivilegeManager.h"
#include "zavo/IElementOccupantManager.h"
#include "zavo/IElementOwnerManager.h"
#include "zavo/IElementVersionManager.h"

#include "CollaborationCacheAbiFloor/AbiFloorExport.h"

#include <memory>

namespace zavo::bench
{

ZAVO_ABI_FLOOR_EXPORT std::unique_ptr<IElementOwnerManager> MakeFloorOwnerManager();
ZAVO_ABI_FLOOR_EXPORT std::unique_ptr<IElementOccupantManager> MakeFloorOccupantManager();
ZAVO_ABI_FLOOR_EXPORT std::unique_ptr<IElementVersionManager> MakeFloorVersionManager();
ZAVO_ABI_FLOOR_EXPORT std::unique_ptr<IElementEditPrivilegeManager> MakeFloorEditPrivilegeManager();

} // namespace zavo::bench
