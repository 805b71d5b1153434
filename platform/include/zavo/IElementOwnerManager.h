#pragma once

#include "zavo/HostBuildCheck.h"

#include "zavo/CollaborationCacheInterfaceExport.h"
#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IObject.h"

#include <vector>

namespace zavo
{

/// Owner of each element, and the elements of each owner. The owner id -1 means no owner.
class ZAVO_CACHE_INTERFACE_EXPORT IElementOwnerManager : public IObject
{
public:
    ~IElementOwnerManager() override;

    /// This object for the interface's own class type (InterfaceType()), else null.
    void* QueryObject(const char* classType) const override;

    virtual void Set(const ElementMap<long long>& owners) = 0;
    virtual void Set(const ElementId& element, long long ownerId) = 0;
    virtual void Delete(const std::vector<ElementId>& elements) = 0;
    virtual void Delete(const ElementId& element) = 0;
    virtual const std::vector<ElementId> Get(long long ownerId) const = 0;
    virtual const ElementMap<long long> Get(const std::vector<ElementId>& elements) const = 0;
    virtual long long Get(const ElementId& element) const = 0;
    virtual const ElementMap<long long>& GetAll() const = 0;
    virtual ElementMap<long long>& GetAll() = 0;
    virtual void Clear() = 0;

    /// Class-type text of this interface.
    static const char* InterfaceType();

protected:
    IElementOwnerManager() noexcept;
    IElementOwnerManager(const IElementOwnerManager& other) noexcept;
    IElementOwnerManager& operator=(const IElementOwnerManager&) = default;
};

} // namespace zavo
