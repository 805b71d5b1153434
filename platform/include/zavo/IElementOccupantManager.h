#pragma once

/// \file
/// The platform interface through which clients hold an occupant cache.

#include "zavo/HostBuildCheck.h"

#include "zavo/CollaborationCacheInterfaceExport.h"
#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IObject.h"

#include <vector>

namespace zavo
{

/// Occupant of each element, and the elements of each occupant. The occupant id -1 means no
/// occupant: Get answers it for an element without an entry, and Set refuses to store it;
/// every other id, negative ones included, is stored as given. The conventions of every cache
/// are in \ref cache_conventions.
class ZAVO_CACHE_INTERFACE_EXPORT IElementOccupantManager : public IObject
{
public:
    ~IElementOccupantManager() override;

    /// Returns this object for the interface's own class type (InterfaceType()), else null.
    void* QueryObject(const char* classType) const override;

    /// Calls Set(element, occupantId) for each entry; entries not named stay as they are.
    virtual void Set(const ElementMap<long long>& occupants) = 0;
    /// Stores `occupantId` for `element`. An invalid id or the occupant -1 is warned of, once,
    /// and changes nothing.
    virtual void Set(const ElementId& element, long long occupantId) = 0;
    /// Calls Delete(element) for each id, in list order.
    virtual void Delete(const std::vector<ElementId>& elements) = 0;
    /// Removes the element's entry if it has one, whatever the id; never warns.
    virtual void Delete(const ElementId& element) = 0;
    /// Returns the elements occupied by `occupantId`, in the table's iteration order; empty for -1.
    /// Never warns.
    virtual const std::vector<ElementId> Get(long long occupantId) const = 0;
    /// Returns each valid listed element with Get(element); invalid ids are skipped silently.
    virtual const ElementMap<long long> Get(const std::vector<ElementId>& elements) const = 0;
    /// Returns the element's occupant, or -1. An invalid id is warned of.
    virtual long long Get(const ElementId& element) const = 0;
    /// Returns the live table, not a copy; valid as long as the cache.
    virtual const ElementMap<long long>& GetAll() const = 0;
    /// Returns the live table; writes through it bypass Set's tests.
    virtual ElementMap<long long>& GetAll() = 0;
    /// Removes every entry.
    virtual void Clear() = 0;

    /// Returns the class-type text of this interface, interned: the same address on every call.
    static const char* InterfaceType();

protected:
    IElementOccupantManager() noexcept;
    IElementOccupantManager(const IElementOccupantManager& other) noexcept;
    IElementOccupantManager(IElementOccupantManager&& other) noexcept;
    IElementOccupantManager& operator=(const IElementOccupantManager&) = default;
};

} // namespace zavo
