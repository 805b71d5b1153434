#pragma once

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
/// and a lookup of module texts. The library never owns or destroys a registered component.
class ZAVO_CACHE_INTERFACE_EXPORT ICollaborationCacheComponent
{
public:
    ICollaborationCacheComponent() noexcept;

    virtual OwnerPtr<IElementVersionManager> CreateElementVersionManager() const = 0;
    virtual OwnerPtr<IElementOwnerManager> CreateElementOwnerManager() const = 0;
    virtual OwnerPtr<IElementEditPrivilegeManager> CreateElementEditPrivilegeManager() const = 0;
    virtual OwnerPtr<IElementOccupantManager> CreateElementOccupantManager() const = 0;
    /// The text registered under `key`, or null when there is none.
    virtual const wchar_t* FindRegisteredText(std::int64_t key) const = 0;

    /// Makes `component` the registered component; returns the one registered before, or
    /// null. `component` must stay alive until it is unregistered.
    static ICollaborationCacheComponent* Register(ICollaborationCacheComponent* component) noexcept;
    /// Withdraws the registered component, if any.
    static void Unregister() noexcept;
    /// The registered component, or null when none is registered.
    static ICollaborationCacheComponent* GetRegistered() noexcept;

protected:
    ICollaborationCacheComponent(const ICollaborationCacheComponent&) = default;
    ICollaborationCacheComponent& operator=(const ICollaborationCacheComponent&) = default;
    ~ICollaborationCacheComponent() = default;
};

} // namespace zavo
