#pragma once

/// \file
/// The module's version cache, for a host that links the module and makes caches itself.

#include "zavo/HostBuildCheck.h"

#include "CollaborationCache/CollaborationCacheExport.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IElementVersionManager.h"

#include <vector>

namespace zavo
{

/// The module's version cache: made empty; copyable, not movable (an rvalue is copied); a copy
/// shares nothing with its source afterwards, and assigning a cache to itself changes nothing.
/// What it answers is IElementVersionManager's contract. Destroying it runs module code, so it
/// must happen before the module is unloaded.
class COLLABORATION_CACHE_EXPORT ElementVersionManager : public IElementVersionManager
{
public:
    ElementVersionManager();
    ElementVersionManager(const ElementVersionManager& other);
    ElementVersionManager& operator=(const ElementVersionManager& other);
    ~ElementVersionManager() override;

    /// Returns this object for ClassType(); the interface answers every other class type.
    void* QueryObject(const char* classType) const override;

    void Set(const ElementMap<int>& versions) override;
    void Set(const ElementId& element, int version) override;
    void Delete(const std::vector<ElementId>& elements) override;
    void Delete(const ElementId& element) override;
    const ElementMap<int> Get(const std::vector<ElementId>& elements) const override;
    void Get(const std::vector<ElementId>& elements, ElementMap<int>& versions) const override;
    int Get(const ElementId& element) const override;
    const ElementMap<int>& GetAll() const override;
    ElementMap<int>& GetAll() override;
    void Clear() override;

    /// Returns the interned class-type text "ElementVersionManager", the same address on every
    /// call.
    static const char* ClassType();

private:
    ElementMap<int> m_versions;
};

} // namespace zavo

ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_VERSION_MANAGER, zavo::ElementVersionManager);
