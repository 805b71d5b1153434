#pragma once

#include "zavo/HostBuildCheck.h"

#include "zavo/CollaborationCacheInterfaceExport.h"
#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IObject.h"

#include <vector>

namespace zavo
{

/// Occupant of each element, and the elements of each occupant. The occupant id -1 means
/// no occupant.
class ZAVO_CACHE_INTERFACE_EXPORT IElementOccupantManager : public IObject
{
public:
    ~IElementOccupantManager() override;

    /// This object for the interface's own class type (InterfaceType()), else null.
    void* QueryObject(const char* classType) const override;

    virtual void Set(const ElementMap<long long>& occupants) = 0;
    virtual void Set(const ElementId& element, long long occupantId) = 0;
    virtual void Delete(const std::vector<ElementId>& elements) = 0;
    virtual void Delete(const ElementId& element) = 0;
    virtual const std::vector<ElementId> Get(long long occupantId) const = 0;
    virtual const ElementMap<long long> Get(const std::vector<ElementId>& elements) const = 0;
    virtual long long Get(const ElementId& element) const = 0;
    virtual const ElementMap<long long>& GetAll() const = 0;
    virtual ElementMap<long long>& GetAll() = 0;
    virtual void Clear() = 0;

    /// Class-type text of this interface.
    static const char* InterfaceType();

protected:
    IElementOccupantManager() noexcept;
    IElementOccupantManager(const IElementOccupantManager& other) noexcept;
    IElementOccupantManager(IElementOccupantManager&& other) noexcept;
    IElementOccupantManager& operator=(const IElementOccupantManager&) = default;
};

} // namespace zavo
