#pragma once

/// \file
/// The platform interface through which clients hold an owner cache.

#include "zavo/HostBuildCheck.h"

#include "zavo/CollaborationCacheInterfaceExport.h"
#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IObject.h"

#include <vector>

namespace zavo
{

/// Owner of each element, and the elements of each owner. The owner id -1 means no owner: Get
/// answers it for an element without an entry, and Set refuses to store it; every other id,
/// negative ones included, is stored as given. The conventions of every cache are in
/// \ref cache_conventions.
class ZAVO_CACHE_INTERFACE_EXPORT IElementOwnerManager : public IObject
{
public:
    ~IElementOwnerManager() override;

    /// Returns this object for the interface's own class type (InterfaceType()), else null.
    void* QueryObject(const char* classType) const override;

    /// Calls Set(element, ownerId) for each entry; entries not named stay as they are.
    virtual void Set(const ElementMap<long long>& owners) = 0;
    /// Stores `ownerId` for `element`. An invalid id or the owner -1 is warned of, once, and
    /// changes nothing.
    virtual void Set(const ElementId& element, long long ownerId) = 0;
    /// Calls Delete(element) for each id, in list order.
    virtual void Delete(const std::vector<ElementId>& elements) = 0;
    /// Removes the element's entry if it has one, whatever the id; never warns.
    virtual void Delete(const ElementId& element) = 0;
    /// Returns the elements owned by `ownerId`, in the table's iteration order; empty for -1. Never
    /// warns.
    virtual const std::vector<ElementId> Get(long long ownerId) const = 0;
    /// Returns each valid listed element with Get(element); invalid ids are skipped silently.
    virtual const ElementMap<long long> Get(const std::vector<ElementId>& elements) const = 0;
    /// Returns the element's owner, or -1. An invalid id is warned of.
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
    IElementOwnerManager() noexcept;
    IElementOwnerManager(const IElementOwnerManager& other) noexcept;
    IElementOwnerManager& operator=(const IElementOwnerManager&) = default;
};

} // namespace zavo
