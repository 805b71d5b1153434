#pragma once

#include "CollaborationCacheExport.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IElementVersionManager.h"

#include <vector>

namespace zavo
{

/// Version number of each element of a model. Every version is stored as given, -1
/// included; Get answers -1 both for a stored -1 and for an element without an entry.
class COLLABORATION_CACHE_EXPORT ElementVersionManager : public IElementVersionManager
{
public:
    ElementVersionManager();
    ElementVersionManager(const ElementVersionManager& other);
    ElementVersionManager& operator=(const ElementVersionManager& other);
    ~ElementVersionManager() override;

    /// This object for ClassType(); every other class type is answered by the interface.
    void* QueryObject(const char* classType) const override;

    /// Stores each entry through Set(element, version); entries not named stay as they are.
    void Set(const ElementMap<int>& versions) override;
    /// Stores `version` for `element`. An invalid id is warned of and changes nothing.
    void Set(const ElementId& element, int version) override;
    /// Delete(element) for each id, in list order.
    void Delete(const std::vector<ElementId>& elements) override;
    /// Removes the element's entry if it has one; never warns.
    void Delete(const ElementId& element) override;
    /// Each valid listed element with Get(element); invalid ids are skipped silently.
    const ElementMap<int> Get(const std::vector<ElementId>& elements) const override;
    /// As the returning form, into `versions`: left alone for an empty list, otherwise
    /// replaced by the answers, all read before it changes, so it may be GetAll(). A failed
    /// allocation leaves it as it was.
    void Get(const std::vector<ElementId>& elements, ElementMap<int>& versions) const override;
    /// The element's version, or -1. An invalid id is warned of.
    int Get(const ElementId& element) const override;
    /// The live table; writes through the non-const form bypass Set's tests.
    const ElementMap<int>& GetAll() const override;
    ElementMap<int>& GetAll() override;
    void Clear() override;

    /// The interned class-type text "ElementVersionManager"; the same address on every call.
    static const char* ClassType();

private:
    ElementMap<int> m_versions;
};

} // namespace zavo
