#pragma once

/// \file
/// The module's occupant cache, for a host that links the module and makes caches itself.

#include "zavo/HostBuildCheck.h"

#include "CollaborationCache/CollaborationCacheExport.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IElementOccupantManager.h"

#include <type_traits>
#include <vector>

namespace zavo
{

/// The module's occupant cache: made empty; a copy or a move takes the source's entries, and a
/// copy shares nothing with it afterwards; a moved-from cache is empty, usable like a new one.
/// Assigning or moving a cache onto itself changes nothing. What it answers is
/// IElementOccupantManager's contract. Destroying it runs module code, so it must happen before
/// the module is unloaded.
class COLLABORATION_CACHE_EXPORT ElementOccupantManager : public IElementOccupantManager
{
public:
    ElementOccupantManager();
    ElementOccupantManager(const ElementOccupantManager& other);
    ElementOccupantManager& operator=(const ElementOccupantManager& other);
    /// Takes the source's entries. Throws only where moving the table may: a standard
    /// library may allocate when it moves a map (MSVC's does), and an allocation failure then
    /// passes to the caller; the interface's move constructor is noexcept.
    ElementOccupantManager(ElementOccupantManager&& other) noexcept(
        std::is_nothrow_move_constructible_v<ElementMap<long long>>);
    /// Takes the source's entries in place of this cache's. May throw: it assigns the platform
    /// base with WeakReferenceable::operator=, which is not noexcept.
    ElementOccupantManager& operator=(ElementOccupantManager&& other) noexcept(false);
    ~ElementOccupantManager() override;

    /// Returns this object for ClassType(); the interface answers every other class type.
    void* QueryObject(const char* classType) const override;

    void Set(const ElementMap<long long>& occupants) override;
    void Set(const ElementId& element, long long occupantId) override;
    void Delete(const std::vector<ElementId>& elements) override;
    void Delete(const ElementId& element) override;
    const std::vector<ElementId> Get(long long occupantId) const override;
    const ElementMap<long long> Get(const std::vector<ElementId>& elements) const override;
    long long Get(const ElementId& element) const override;
    const ElementMap<long long>& GetAll() const override;
    ElementMap<long long>& GetAll() override;
    void Clear() override;

    /// Returns the interned class-type text "ElementOccupantManager", the same address on every
    /// call.
    static const char* ClassType();

private:
    ElementMap<long long> m_occupants;
};

} // namespace zavo

ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_OCCUPANT_MANAGER, zavo::ElementOccupantManager);
