#pragma once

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

/// Whether each element may be edited, and named lock groups of elements.
class ZAVO_CACHE_INTERFACE_EXPORT IElementEditPrivilegeManager : public IObject
{
public:
    ~IElementEditPrivilegeManager() override;

    /// This object for the interface's own class type (InterfaceType()), else null.
    void* QueryObject(const char* classType) const override;

    virtual void Set(const ElementMap<bool>& privileges) = 0;
    virtual void Set(const ElementId& element, bool editable) = 0;
    virtual void Delete(const std::vector<ElementId>& elements) = 0;
    virtual void Delete(const ElementId& element) = 0;
    virtual bool Get(const std::vector<ElementId>& elements,
                     ElementMap<bool>& privileges) const = 0;
    virtual bool Get(const ElementId& element) const = 0;
    virtual const ElementMap<bool>& GetAll() const = 0;
    virtual ElementMap<bool>& GetAll() = 0;
    virtual void Clear() = 0;
    virtual void SetElementsLock(const std::wstring& lockId,
                                 const std::vector<ElementId>& elements) = 0;
    virtual void GetElementIdsByLockId(const std::wstring& lockId,
                                       std::vector<ElementId>& elements) const = 0;
    virtual const ElementLockGroupMap& GetAllElementsLock() const = 0;
    virtual void DeleteElementsLock(const std::wstring& lockId) = 0;
    virtual void DeleteAllElementsLock() = 0;

    /// Class-type text of this interface.
    static const char* InterfaceType();

protected:
    IElementEditPrivilegeManager() noexcept;
    IElementEditPrivilegeManager(const IElementEditPrivilegeManager& other) noexcept;
    IElementEditPrivilegeManager(IElementEditPrivilegeManager&& other) noexcept;
    IElementEditPrivilegeManager& operator=(const IElementEditPrivilegeManager&) = default;
};

} // namespace zavo
