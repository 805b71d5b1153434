#include "CollaborationCache/internal/CollaborationCacheComponent.h"

#include "CollaborationCache/ElementEditPrivilegeManager.h"
#include "CollaborationCache/ElementOccupantManager.h"
#include "CollaborationCache/ElementOwnerManager.h"
#include "CollaborationCache/ElementVersionManager.h"
#include "CollaborationCache/internal/ModuleTextRegistry.h"

#include <memory>
#include <utility>

namespace zavo
{

namespace
{

/// Returns a new, empty Cache owned with a new heap deleter of Cache, handed out as Interface.
/// Should the deleter fail to allocate, the unique_ptr still owns the cache and destroys it
/// as the exception passes on, so nothing leaks.
template <class Interface, class Cache> OwnerPtr<Interface> CreateCache()
{
    OwnerPtr<Cache> owned(std::make_unique<Cache>());
    return OwnerPtr<Interface>(std::move(owned));
}

} // namespace

OwnerPtr<IElementVersionManager> CollaborationCacheComponent::CreateElementVersionManager() const
{
    return CreateCache<IElementVersionManager, ElementVersionManager>();
}

OwnerPtr<IElementOwnerManager> CollaborationCacheComponent::CreateElementOwnerManager() const
{
    return CreateCache<IElementOwnerManager, ElementOwnerManager>();
}

OwnerPtr<IElementEditPrivilegeManager>
CollaborationCacheComponent::CreateElementEditPrivilegeManager() const
{
    return CreateCache<IElementEditPrivilegeManager, ElementEditPrivilegeManager>();
}

OwnerPtr<IElementOccupantManager> CollaborationCacheComponent::CreateElementOccupantManager() const
{
    return CreateCache<IElementOccupantManager, ElementOccupantManager>();
}

const wchar_t* CollaborationCacheComponent::FindRegisteredText(std::int64_t key) const
{
    return ModuleTextRegistry::FindText(key);
}

} // namespace zavo
