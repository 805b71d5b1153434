#pragma once

/// \file
/// The module's occupant cache, for a host that links the module and makes caches itself.

#include "zavo/HostBuildCheck.h"

#include "CollaborationCache/CollaborationCacheExport.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IElementOccupantManager.h"

#include <vector>

namespace zavo
{

/// The module's occupant cache. Copyable and movable; what it answers is
/// IElementOccupantManager's contract.
class COLLABORATION_CACHE_EXPORT ElementOccupantManager : public IElementOccupantManager
{
public:
    /// An empty cache.
    ElementOccupantManager();
    /// A copy of the source's entries; the two share nothing afterwards.
    ElementOccupantManager(const ElementOccupantManager& other);
    /// Replaces this cache's entries with copies of the source's; assigning a cache to itself
    /// changes nothing.
    ElementOccupantManager& operator=(const ElementOccupantManager& other);
    /// Takes the source's entries; the source is left empty, usable like a new cache.
    // Not noexcept: a standard library may allocate when it moves a map (MSVC's does), and
    // an allocation failure passes to the caller.
    ElementOccupantManager(ElementOccupantManager&& other);
    /// Takes the source's entries, discarding this cache's; the source is left empty.
    /// Moving a cache onto itself leaves it unchanged.
    ElementOccupantManager& operator=(ElementOccupantManager&& other);
    /// Destroys the entries; must run before the module is unloaded, as it is module code.
    ~ElementOccupantManager() override;

    /// This object for ClassType(); every other class type is answered by the interface.
    void* QueryObject(const char* classType) const override;

    void Set(const ElementMap<long long>& occupants) override;
    void Set(const ElementId& element, long long occupantId) override;
    void Delete(const std::vector<ElementId>& elements) override;
    void Delete(const ElementId& element) override;
    const std::vector<ElementId> Get(long long occupantId) const override;
    const ElementMap<long long> Get(const std::vector<ElementId>& elements) const override;
    long long Get(const ElementId& element) const override;
    const ElementMap<long long>& GetAll() const override;
    ElementMap<long long>& GetAll() override;
    void Clear() override;

    /// The interned class-type text "ElementOccupantManager"; the same address on every call.
    static const char* ClassType();

private:
    ElementMap<long long> m_occupants;
};

} // namespace zavo
