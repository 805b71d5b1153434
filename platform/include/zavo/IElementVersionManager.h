#pragma once

/// \file
/// The platform interface through which clients hold a version cache.

#include "zavo/HostBuildCheck.h"

#include "zavo/CollaborationCacheInterfaceExport.h"
#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IObject.h"

#include <vector>

namespace zavo
{

/// Version number of each element. Every version is stored as given, -1 included; Get
/// answers -1 both for a stored -1 and for an element without an entry. The conventions of
/// every cache are in \ref cache_conventions.
class ZAVO_CACHE_INTERFACE_EXPORT IElementVersionManager : public IObject
{
public:
    ~IElementVersionManager() override;

    /// Returns this object for the interface's own class type (InterfaceType()), else null.
    void* QueryObject(const char* classType) const override;

    /// Calls Set(element, version) for each entry; entries not named stay as they are.
    virtual void Set(const ElementMap<int>& versions) = 0;
    /// Stores `version` for `element`. An invalid id is warned of and changes nothing.
    virtual void Set(const ElementId& element, int version) = 0;
    /// Calls Delete(element) for each id, in list order.
    virtual void Delete(const std::vector<ElementId>& elements) = 0;
    /// Removes the element's entry if it has one, whatever the id; never warns.
    virtual void Delete(const ElementId& element) = 0;
    /// Returns each valid listed element with Get(element); invalid ids are skipped silently.
    virtual const ElementMap<int> Get(const std::vector<ElementId>& elements) const = 0;
    /// Fills `versions` as the returning form answers: left alone for an empty list, otherwise
    /// replaced by the answers, all read before it changes, so it may be GetAll(). A failed
    /// allocation leaves it as it was.
    virtual void Get(const std::vector<ElementId>& elements, ElementMap<int>& versions) const = 0;
    /// Returns the element's version, or -1. An invalid id is warned of.
    virtual int Get(const ElementId& element) const = 0;
    /// Returns the live table, not a copy; valid as long as the cache.
    virtual const ElementMap<int>& GetAll() const = 0;
    /// Returns the live table; writes through it bypass Set's tests.
    virtual ElementMap<int>& GetAll() = 0;
    /// Removes every entry.
    virtual void Clear() = 0;

    /// Returns the class-type text of this interface, interned: the same address on every call.
    static const char* InterfaceType();

protected:
    IElementVersionManager() noexcept;
    IElementVersionManager(const IElementVersionManager& other) noexcept;
    IElementVersionManager& operator=(const IElementVersionManager&) = default;
};

} // namespace zavo
