#pragma once

#include "zavo/ICollaborationCacheComponent.h"

#include <cstdint>

namespace zavo
{

/// The factory that the module registers with the platform: each create operation makes a
/// new, empty cache and hands it out with a heap deleter of the cache's own class, keeping
/// no reference to it. It has no state, so its operations may run on any threads at once.
/// The module holds exactly one, built at load (see ModuleState.cpp).
class CollaborationCacheComponent final : public ICollaborationCacheComponent
{
public:
    OwnerPtr<IElementVersionManager> CreateElementVersionManager() const override;
    OwnerPtr<IElementOwnerManager> CreateElementOwnerManager() const override;
    OwnerPtr<IElementEditPrivilegeManager> CreateElementEditPrivilegeManager() const override;
    OwnerPtr<IElementOccupantManager> CreateElementOccupantManager() const override;
    /// Returns what the module text registry holds under `key`, neither copied nor changed.
    const wchar_t* FindRegisteredText(std::int64_t key) const override;
};

} // namespace zavo
