#pragma once

/// \file
/// The module's edit-privilege cache, for a host that links the module and makes caches itself.

#include "zavo/HostBuildCheck.h"

#include "CollaborationCache/CollaborationCacheExport.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IElementEditPrivilegeManager.h"

#include <string>
#include <type_traits>
#include <vector>

namespace zavo
{

/// The module's edit-privilege cache: made empty; a copy or a move takes the source's flags and
/// lock groups, and a copy shares nothing with it afterwards; a moved-from cache is empty,
/// usable like a new one. Assigning or moving a cache onto itself changes nothing. What it
/// answers is IElementEditPrivilegeManager's contract. Destroying it runs module code, so it
/// must happen before the module is unloaded.
class COLLABORATION_CACHE_EXPORT ElementEditPrivilegeManager : public IElementEditPrivilegeManager
{
public:
    ElementEditPrivilegeManager();
    ElementEditPrivilegeManager(const ElementEditPrivilegeManager& other);
    ElementEditPrivilegeManager& operator=(const ElementEditPrivilegeManager& other);
    /// Takes the source's entries. Throws only where moving the table and lock groups may: a
    /// standard library may allocate when it moves a map (MSVC's does), and an allocation failure
    /// then passes to the caller; the interface's move constructor is noexcept.
    ElementEditPrivilegeManager(ElementEditPrivilegeManager&& other) noexcept(
        std::conjunction_v<std::is_nothrow_move_constructible<ElementMap<bool>>,
                           std::is_nothrow_move_constructible<ElementLockGroupMap>>);
    /// Takes the source's entries in place of this cache's. May throw: it assigns the platform
    /// base with WeakReferenceable::operator=, which is not noexcept.
    ElementEditPrivilegeManager& operator=(ElementEditPrivilegeManager&& other) noexcept(false);
    ~ElementEditPrivilegeManager() override;

    /// Returns this object for ClassType(); the interface answers every other class type.
    void* QueryObject(const char* classType) const override;

    void Set(const ElementMap<bool>& privileges) override;
    void Set(const ElementId& element, bool editable) override;
    void Delete(const std::vector<ElementId>& elements) override;
    void Delete(const ElementId& element) override;
    bool Get(const std::vector<ElementId>& elements, ElementMap<bool>& privileges) const override;
    bool Get(const ElementId& element) const override;
    const ElementMap<bool>& GetAll() const override;
    ElementMap<bool>& GetAll() override;
    void Clear() override;

    void SetElementsLock(const std::wstring& lockId,
                         const std::vector<ElementId>& elements) override;
    void GetElementIdsByLockId(const std::wstring& lockId,
                               std::vector<ElementId>& elements) const override;
    const ElementLockGroupMap& GetAllElementsLock() const override;
    void DeleteElementsLock(const std::wstring& lockId) override;
    void DeleteAllElementsLock() override;

    /// Returns the interned class-type text "ElementEditPrivilegeManager", the same address on
    /// every call.
    static const char* ClassType();

private:
    ElementMap<bool> m_privileges;
    ElementLockGroupMap m_lockGroups;
};

} // namespace zavo

ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_EDIT_PRIVILEGE_MANAGER, zavo::ElementEditPrivilegeManager);
