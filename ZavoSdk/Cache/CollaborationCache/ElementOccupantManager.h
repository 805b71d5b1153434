#pragma once

#include "zavo/HostBuildCheck.h"

#include "CollaborationCache/CollaborationCacheExport.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IElementOccupantManager.h"

#include <vector>

namespace zavo
{

/// Occupant of each element of a model. The occupant id -1 stands for "no occupant": Get answers it
/// for an element without an entry, and Set refuses to store it with a warning.
class COLLABORATION_CACHE_EXPORT ElementOccupantManager : public IElementOccupantManager
{
public:
    ElementOccupantManager();
    ElementOccupantManager(const ElementOccupantManager& other);
    ElementOccupantManager& operator=(const ElementOccupantManager& other);
    /// Takes the source's entries; the source is left empty, usable like a new cache.
    // Not noexcept: a standard library may allocate when it moves a map (MSVC's does), and
    // an allocation failure passes to the caller.
    ElementOccupantManager(ElementOccupantManager&& other);
    /// Takes the source's entries, discarding this cache's; the source is left empty.
    /// Moving a cache onto itself leaves it unchanged.
    ElementOccupantManager& operator=(ElementOccupantManager&& other);
    ~ElementOccupantManager() override;

    /// This object for ClassType(); every other class type is answered by the interface.
    void* QueryObject(const char* classType) const override;

    /// Stores each entry through Set(element, occupantId); entries not named stay as they are.
    void Set(const ElementMap<long long>& occupants) override;
    /// Stores `occupantId` for `element`. An invalid id or the occupant -1 is warned of, once, and
    /// changes nothing.
    void Set(const ElementId& element, long long occupantId) override;
    /// Delete(element) for each id, in list order.
    void Delete(const std::vector<ElementId>& elements) override;
    /// Removes the element's entry if it has one; never warns.
    void Delete(const ElementId& element) override;
    /// The elements occupied by `occupantId`, in the map's iteration order; none for -1.
    const std::vector<ElementId> Get(long long occupantId) const override;
    /// Each valid listed element with Get(element); invalid ids are skipped silently.
    const ElementMap<long long> Get(const std::vector<ElementId>& elements) const override;
    /// The element's occupant, or -1. An invalid id is warned of.
    long long Get(const ElementId& element) const override;
    /// The live table; writes through the non-const form bypass Set's tests.
    const ElementMap<long long>& GetAll() const override;
    ElementMap<long long>& GetAll() override;
    void Clear() override;

    /// The interned class-type text "ElementOccupantManager"; the same address on every call.
    static const char* ClassType();

private:
    ElementMap<long long> m_occupants;
};

} // namespace zavo
