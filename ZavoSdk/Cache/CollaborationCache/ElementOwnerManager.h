#pragma once

/// \file
/// The module's owner cache, for a host that links the module and makes caches itself.

#include "zavo/HostBuildCheck.h"

#include "CollaborationCache/CollaborationCacheExport.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IElementOwnerManager.h"

#include <vector>

namespace zavo
{

/// The module's owner cache: made empty; copyable, not movable (an rvalue is copied); a copy
/// shares nothing with its source afterwards, and assigning a cache to itself changes nothing.
/// What it answers is IElementOwnerManager's contract. Destroying it runs module code, so it
/// must happen before the module is unloaded.
class COLLABORATION_CACHE_EXPORT ElementOwnerManager : public IElementOwnerManager
{
public:
    ElementOwnerManager();
    ElementOwnerManager(const ElementOwnerManager& other);
    ElementOwnerManager& operator=(const ElementOwnerManager& other);
    ~ElementOwnerManager() override;

    /// Returns this object for ClassType(); the interface answers every other class type.
    void* QueryObject(const char* classType) const override;

    void Set(const ElementMap<long long>& owners) override;
    void Set(const ElementId& element, long long ownerId) override;
    void Delete(const std::vector<ElementId>& elements) override;
    void Delete(const ElementId& element) override;
    const std::vector<ElementId> Get(long long ownerId) const override;
    const ElementMap<long long> Get(const std::vector<ElementId>& elements) const override;
    long long Get(const ElementId& element) const override;
    const ElementMap<long long>& GetAll() const override;
    ElementMap<long long>& GetAll() override;
    void Clear() override;

    /// Returns the interned class-type text "ElementOwnerManager", the same address on every call.
    static const char* ClassType();

private:
    ElementMap<long long> m_owners;
};

} // namespace zavo

ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_OWNER_MANAGER, zavo::ElementOwnerManager);
