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

/// The module's version cache. Copyable, not movable; what it answers is
/// IElementVersionManager's contract.
class COLLABORATION_CACHE_EXPORT ElementVersionManager : public IElementVersionManager
{
public:
    /// An empty cache.
    ElementVersionManager();
    /// A copy of the source's entries; the two share nothing afterwards.
    ElementVersionManager(const ElementVersionManager& other);
    /// Replaces this cache's entries with copies of the source's; assigning a cache to itself
    /// changes nothing.
    ElementVersionManager& operator=(const ElementVersionManager& other);
    /// Destroys the entries; must run before the module is unloaded, as it is module code.
    ~ElementVersionManager() override;

    /// This object for ClassType(); every other class type is answered by the interface.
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

    /// The interned class-type text "ElementVersionManager"; the same address on every call.
    static const char* ClassType();

private:
    ElementMap<int> m_versions;
};

} // namespace zavo
