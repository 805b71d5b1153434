#pragma once

#include "zavo/HostBuildCheck.h"

#include "CollaborationCache/CollaborationCacheExport.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IElementOwnerManager.h"

#include <vector>

namespace zavo
{

/// Owner of each element of a model. The owner id -1 stands for "no owner": Get answers it
/// for an element without an entry, and Set refuses to store it with a warning.
class COLLABORATION_CACHE_EXPORT ElementOwnerManager : public IElementOwnerManager
{
public:
    ElementOwnerManager();
    ElementOwnerManager(const ElementOwnerManager& other);
    ElementOwnerManager& operator=(const ElementOwnerManager& other);
    ~ElementOwnerManager() override;

    /// This object for ClassType(); every other class type is answered by the interface.
    void* QueryObject(const char* classType) const override;

    /// Stores each entry through Set(element, ownerId); entries not named stay as they are.
    void Set(const ElementMap<long long>& owners) override;
    /// Stores `ownerId` for `element`. An invalid id or the owner -1 is warned of, once, and
    /// changes nothing.
    void Set(const ElementId& element, long long ownerId) override;
    /// Delete(element) for each id, in list order.
    void Delete(const std::vector<ElementId>& elements) override;
    /// Removes the element's entry if it has one; never warns.
    void Delete(const ElementId& element) override;
    /// The elements owned by `ownerId`, in the map's iteration order; none for -1.
    const std::vector<ElementId> Get(long long ownerId) const override;
    /// Each valid listed element with Get(element); invalid ids are skipped silently.
    const ElementMap<long long> Get(const std::vector<ElementId>& elements) const override;
    /// The element's owner, or -1. An invalid id is warned of.
    long long Get(const ElementId& element) const override;
    /// The live table; writes through the non-const form bypass Set's tests.
    const ElementMap<long long>& GetAll() const override;
    ElementMap<long long>& GetAll() override;
    void Clear() override;

    /// The interned class-type text "ElementOwnerManager"; the same address on every call.
    static const char* ClassType();

private:
    ElementMap<long long> m_owners;
};

} // namespace zavo
