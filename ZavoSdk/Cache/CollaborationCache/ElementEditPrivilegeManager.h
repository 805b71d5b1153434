#pragma once

#include "CollaborationCacheExport.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IElementEditPrivilegeManager.h"

#include <string>
#include <vector>

namespace zavo
{

/// Whether each element of a model may be edited, and named lock groups of elements. An
/// element without an entry may not be edited. Flags and lock groups are independent: no
/// operation on the one reads or changes the other.
class COLLABORATION_CACHE_EXPORT ElementEditPrivilegeManager : public IElementEditPrivilegeManager
{
public:
    ElementEditPrivilegeManager();
    ElementEditPrivilegeManager(const ElementEditPrivilegeManager& other);
    ElementEditPrivilegeManager& operator=(const ElementEditPrivilegeManager& other);
    /// Takes the source's flags and lock groups; the source is left with none.
    // Not noexcept: a standard library may allocate when it moves a map (MSVC's does), and
    // an allocation failure passes to the caller.
    ElementEditPrivilegeManager(ElementEditPrivilegeManager&& other);
    /// Takes the source's flags and lock groups, discarding this cache's; the source is left
    /// with none. Moving a cache onto itself leaves it unchanged.
    ElementEditPrivilegeManager& operator=(ElementEditPrivilegeManager&& other);
    ~ElementEditPrivilegeManager() override;

    /// This object for ClassType(); every other class type is answered by the interface.
    void* QueryObject(const char* classType) const override;

    /// Stores each entry through Set(element, editable); entries not named stay as they are.
    void Set(const ElementMap<bool>& privileges) override;
    /// Stores the flag for `element`. An invalid id is warned of and changes nothing.
    void Set(const ElementId& element, bool editable) override;
    /// Delete(element) for each id, in list order.
    void Delete(const std::vector<ElementId>& elements) override;
    /// Removes the element's flag if it has one; its lock groups keep it. Never warns.
    void Delete(const ElementId& element) override;
    /// Fills `privileges` with Get(element) of each valid listed element (invalid ids are
    /// skipped silently) and answers whether all of them may be edited. An empty list answers
    /// true and leaves `privileges` alone; otherwise `privileges` ends up holding exactly the
    /// answers, all read before it changes, so it may be GetAll(). A failed allocation leaves
    /// it as it was.
    bool Get(const std::vector<ElementId>& elements, ElementMap<bool>& privileges) const override;
    /// The element's flag, or false. An invalid id is warned of.
    bool Get(const ElementId& element) const override;
    /// The live table of flags; writes through the non-const form bypass Set's tests.
    const ElementMap<bool>& GetAll() const override;
    ElementMap<bool>& GetAll() override;
    /// Removes every flag; the lock groups stay.
    void Clear() override;

    /// Makes `elements`, exactly as given, the group of `lockId`. An empty lock id or an
    /// empty list changes nothing.
    void SetElementsLock(const std::wstring& lockId,
                         const std::vector<ElementId>& elements) override;
    /// Makes `elements` a copy of the group of `lockId`, or empty when it has none.
    void GetElementIdsByLockId(const std::wstring& lockId,
                               std::vector<ElementId>& elements) const override;
    /// The live map of lock groups.
    const ElementLockGroupMap& GetAllElementsLock() const override;
    /// Removes the group of `lockId`, if there is one.
    void DeleteElementsLock(const std::wstring& lockId) override;
    /// Removes every group; the flags stay.
    void DeleteAllElementsLock() override;

    /// The interned class-type text "ElementEditPrivilegeManager"; the same address on every
    /// call.
    static const char* ClassType();

private:
    ElementMap<bool> m_privileges;
    ElementLockGroupMap m_lockGroups;
};

} // namespace zavo
