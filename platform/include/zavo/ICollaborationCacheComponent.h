#pragma once

/// \file
/// The component through which a host obtains caches, and its registration.

#include "zavo/HostBuildCheck.h"

#include "zavo/CollaborationCacheInterfaceExport.h"
#include "zavo/IElementEditPrivilegeManager.h"
#include "zavo/IElementOccupantManager.h"
#include "zavo/IElementOwnerManager.h"
#include "zavo/IElementVersionManager.h"
#include "zavo/OwnerPtr.h"

#include <cstdint>

namespace zavo
{

/// The collaboration-cache component that an add-in registers: a factory of empty caches
/// and a lookup of module texts. Made unregistered; the interface part has no state, so a copy
/// or an assignment copies nothing of it. The library never owns or destroys a registered
/// component, and nothing destroys one through this interface.
class ZAVO_CACHE_INTERFACE_EXPORT ICollaborationCacheComponent
{
public:
    ICollaborationCacheComponent() noexcept;

    /// Returns a new, empty version cache with its own heap deleter; the component keeps no
    /// reference.
    /// Allocation failure throws std::bad_alloc and leaves nothing allocated.
    virtual OwnerPtr<IElementVersionManager> CreateElementVersionManager() const = 0;
    /// Returns a new, empty owner cache, as CreateElementVersionManager() does.
    virtual OwnerPtr<IElementOwnerManager> CreateElementOwnerManager() const = 0;
    /// Returns a new, empty edit-privilege cache, as CreateElementVersionManager() does.
    virtual OwnerPtr<IElementEditPrivilegeManager> CreateElementEditPrivilegeManager() const = 0;
    /// Returns a new, empty occupant cache, as CreateElementVersionManager() does.
    virtual OwnerPtr<IElementOccupantManager> CreateElementOccupantManager() const = 0;
    /// Returns the text registered under `key`, or null when there is none. The pointer is into the
    /// registry's own storage: not to be freed; valid until that key's entry is replaced or
    /// removed, or the module is unloaded.
    virtual const wchar_t* FindRegisteredText(std::int64_t key) const = 0;

    /// Makes `component` the registered component; returns the one registered before, or
    /// null. `component` must stay alive until it is unregistered.
    static ICollaborationCacheComponent* Register(ICollaborationCacheComponent* component) noexcept;
    /// Withdraws the registered component, if any.
    static void Unregister() noexcept;
    /// Returns the registered component, or null when none is registered.
    static ICollaborationCacheComponent* GetRegistered() noexcept;

protected:
    ICollaborationCacheComponent(const ICollaborationCacheComponent&) = default;
    ICollaborationCacheComponent& operator=(const ICollaborationCacheComponent&) = default;
    ~ICollaborationCacheComponent() = default;
};

} // namespace zavo
