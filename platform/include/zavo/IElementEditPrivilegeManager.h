#pragma once

/// \file
/// The platform interface through which clients hold an edit-privilege cache.

#include "zavo/HostBuildCheck.h"

#include "zavo/CollaborationCacheInterfaceExport.h"
#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IObject.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace zavo
{

/// Lock id to the elements locked together under it.
using ElementLockGroupMap =
    std::unordered_map<std::wstring, std::vector<ElementId>, std::hash<std::wstring>,
                       std::equal_to<std::wstring>>;

/// Whether each element may be edited, and named lock groups of elements. An element without
/// an entry may not be edited. Flags and lock groups are independent: no operation on the one
/// reads or changes the other. The conventions of every cache are in \ref cache_conventions.
class ZAVO_CACHE_INTERFACE_EXPORT IElementEditPrivilegeManager : public IObject
{
public:
    ~IElementEditPrivilegeManager() override;

    /// Returns this object for the interface's own class type (InterfaceType()), else null.
    void* QueryObject(const char* classType) const override;

    /// Calls Set(element, editable) for each entry; entries not named stay as they are.
    virtual void Set(const ElementMap<bool>& privileges) = 0;
    /// Stores the flag for `element`. An invalid id is warned of and changes nothing.
    virtual void Set(const ElementId& element, bool editable) = 0;
    /// Calls Delete(element) for each id, in list order.
    virtual void Delete(const std::vector<ElementId>& elements) = 0;
    /// Removes the element's entry if it has one, whatever the id; never warns.
    virtual void Delete(const ElementId& element) = 0;
    /// Fills `privileges` with Get(element) of each valid listed element (invalid ids are
    /// skipped silently) and answers whether all of them may be edited. An empty list answers
    /// true and leaves `privileges` alone; otherwise `privileges` ends up holding exactly the
    /// answers, all read before it changes, so it may be GetAll(). A failed allocation leaves
    /// it as it was.
    virtual bool Get(const std::vector<ElementId>& elements,
                     ElementMap<bool>& privileges) const = 0;
    /// Returns the element's flag, or false. An invalid id is warned of.
    virtual bool Get(const ElementId& element) const = 0;
    /// Returns the live table, not a copy; valid as long as the cache.
    virtual const ElementMap<bool>& GetAll() const = 0;
    /// Returns the live table; writes through it bypass Set's tests.
    virtual ElementMap<bool>& GetAll() = 0;
    /// Removes every flag; the lock groups stay.
    virtual void Clear() = 0;
    /// Makes `elements`, exactly as given (order, duplicates and invalid ids kept), the group
    /// of `lockId`, replacing any group it had. An empty lock id or an empty list changes
    /// nothing.
    virtual void SetElementsLock(const std::wstring& lockId,
                                 const std::vector<ElementId>& elements) = 0;
    /// Makes `elements` a copy of the group of `lockId`, or empty when it has none. A failed
    /// allocation leaves it as it was.
    virtual void GetElementIdsByLockId(const std::wstring& lockId,
                                       std::vector<ElementId>& elements) const = 0;
    /// Returns the live map of lock groups, not a copy; valid as long as the cache.
    virtual const ElementLockGroupMap& GetAllElementsLock() const = 0;
    /// Removes the group of `lockId`, if there is one.
    virtual void DeleteElementsLock(const std::wstring& lockId) = 0;
    /// Removes every group; the flags stay.
    virtual void DeleteAllElementsLock() = 0;

    /// Returns the class-type text of this interface, interned: the same address on every call.
    static const char* InterfaceType();

protected:
    IElementEditPrivilegeManager() noexcept;
    IElementEditPrivilegeManager(const IElementEditPrivilegeManager& other) noexcept;
    IElementEditPrivilegeManager(IElementEditPrivilegeManager&& other) noexcept;
    IElementEditPrivilegeManager& operator=(const IElementEditPrivilegeManager&) = default;
};

} // namespace zavo

ZAVO_CHECK_BOUNDARY_LAYOUT(WIDE_STRING, std::wstring);
ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_LOCK_GROUP_MAP, zavo::ElementLockGroupMap);
ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_LOCK_GROUP, zavo::ElementLockGroupMap::value_type);
