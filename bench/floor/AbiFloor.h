#pragma once

// The fastest implementation that each cache interface allows: every operation does only
// what its contract needs on valid input (a single Get only finds, a single Set only
// inserts or assigns, no validity test, no warning), compiled into a shared library of its
// own with the module's flags, so that a call reaches it through the same virtual slot and
// library boundary as the module's. The benchmarks hold the module to it.

#include "CacheKindList.h"

#include "zavo/IElementOwnerManager.h"
#include "zavo/IObject.h"

#include "CollaborationCacheAbiFloor/AbiFloorExport.h"

#include <memory>
#include <type_traits>

namespace zavo::bench
{

/// What Get answers for an element without an entry, as each interface's contract states it:
/// the floor answers it, and so do the benchmarks' bare-map runs, so that every run of a case
/// does the module's work. Written here rather than taken from the tests' expectations, which
/// the benchmarks do not share: false for a kind whose value is a bool, else -1.
template <class Interface>
inline constexpr kinds::CacheValue<Interface>
    kNotFound = std::is_same_v<kinds::CacheValue<Interface>, bool>
                    ? kinds::CacheValue<Interface>{}
                    : static_cast<kinds::CacheValue<Interface>>(-1);

/// Makes the floor's table of the kind whose interface type (InterfaceType()) is
/// `interfaceType`: every kind of the list of kinds has one.
ZAVO_ABI_FLOOR_EXPORT std::unique_ptr<IObject> MakeFloorObject(const char* interfaceType);

/// Makes the floor's table of the kind of `Interface`.
template <class Interface> std::unique_ptr<Interface> MakeFloor()
{
    return std::unique_ptr<Interface>(
        static_cast<Interface*>(MakeFloorObject(Interface::InterfaceType()).release()));
}

/// Makes the floor's owner table, for the cases of the owner cache alone.
inline std::unique_ptr<IElementOwnerManager> MakeFloorOwnerManager()
{
    return MakeFloor<IElementOwnerManager>();
}

} // namespace zavo::bench
