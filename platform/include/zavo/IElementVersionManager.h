#pragma once

#include "zavo/HostBuildCheck.h"

#include "zavo/CollaborationCacheInterfaceExport.h"
#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IObject.h"

#include <vector>

namespace zavo
{

/// Version number of each element; -1 reads as "no version" but may also be stored.
class ZAVO_CACHE_INTERFACE_EXPORT IElementVersionManager : public IObject
{
public:
    ~IElementVersionManager() override;

    /// This object for the interface's own class type (InterfaceType()), else null.
    void* QueryObject(const char* classType) const override;

    virtual void Set(const ElementMap<int>& versions) = 0;
    virtual void Set(const ElementId& element, int version) = 0;
    virtual void Delete(const std::vector<ElementId>& elements) = 0;
    virtual void Delete(const ElementId& element) = 0;
    virtual const ElementMap<int> Get(const std::vector<ElementId>& elements) const = 0;
    virtual void Get(const std::vector<ElementId>& elements, ElementMap<int>& versions) const = 0;
    virtual int Get(const ElementId& element) const = 0;
    virtual const ElementMap<int>& GetAll() const = 0;
    virtual ElementMap<int>& GetAll() = 0;
    virtual void Clear() = 0;

    /// Class-type text of this interface.
    static const char* InterfaceType();

protected:
    IElementVersionManager() noexcept;
    IElementVersionManager(const IElementVersionManager& other) noexcept;
    IElementVersionManager& operator=(const IElementVersionManager&) = default;
};

} // namespace zavo
