/*
 * Keeps an int version per element in m_versions, read one at a time or in batches. The batch Get
 * comes in two forms, one that builds and returns a map and one that fills the caller's, both
 * steered by VersionPolicy through the shared detail templates. Unlike the owner and occupant
 * caches, it offers no search by value.
 */
#include "CollaborationCache/ElementVersionManager.h"

#include "CollaborationCache/internal/CacheClassIdentity.h"
#include "CollaborationCache/internal/CacheDynamicClass.h"
#include "CollaborationCache/internal/CacheOperations.h"
#include "CollaborationCache/internal/CacheSpecialMembers.h"

#include <optional>

namespace zavo
{

namespace
{
/// The policy of this cache kind (see CachePolicy.h).
struct VersionPolicy
{
    using Value = int;
    static constexpr Value kNotFound = -1;
    // No version is refused, so -1 may be stored as well as stand for a missing element: after
    // Set(e, -1), Get(e) answers -1 just as it would without the entry. Look the key up in
    // GetAll() where the difference matters.
    static constexpr std::optional<Value> kRefusedValue = std::nullopt;
    static constexpr const wchar_t* kRefusedValueMessage = nullptr;
    static constexpr const wchar_t* kAuthor = detail::kCacheCoreAuthor;
    // The one map from element to int is all the state this class adds; the edit-privilege cache,
    // whose lock groups hold id lists, sets this to true.
    static constexpr bool kHoldsIdLists = false;
};
} // namespace

ElementVersionManager::ElementVersionManager()
{
    detail::RecordClassVirtualTable(*this);
}

ElementVersionManager::ElementVersionManager(const ElementVersionManager& other) = default;

ElementVersionManager& ElementVersionManager::operator=(const ElementVersionManager& other)
{
    return detail::CopyAssignCache(*this, other, &ElementVersionManager::m_versions);
}

ElementVersionManager::~ElementVersionManager() = default;

void* ElementVersionManager::QueryObject(const char* classType) const
{
    return detail::QueryCacheObject<IElementVersionManager>(*this, classType);
}

void ElementVersionManager::Set(const ElementMap<int>& versions)
{
    detail::BatchSet<VersionPolicy>(*this, m_versions, versions);
}

void ElementVersionManager::Set(const ElementId& element, int version)
{
    detail::SingleSet<VersionPolicy>(m_versions, element, version,
                                     ZAVO_WARNING_SITE("zavo::ElementVersionManager::Set"));
}

void ElementVersionManager::Delete(const std::vector<ElementId>& elements)
{
    detail::BatchDelete<VersionPolicy>(*this, elements);
}

void ElementVersionManager::Delete(const ElementId& element)
{
    m_versions.erase(element);
}

const ElementMap<int> ElementVersionManager::Get(const std::vector<ElementId>& elements) const
{
    ElementMap<int> versions;
    detail::ReturningBatchGet<VersionPolicy>(*this, elements, versions);
    return versions;
}

void ElementVersionManager::Get(const std::vector<ElementId>& elements,
                                ElementMap<int>& versions) const
{
    // An empty request returns before the map is touched, so whatever the caller left in versions
    // stays there.
    if (elements.empty())
    {
        return;
    }
    detail::FillingBatchGet<VersionPolicy>(*this, elements, versions);
}

int ElementVersionManager::Get(const ElementId& element) const
{
    return detail::SingleGet<VersionPolicy>(m_versions, element,
                                            ZAVO_WARNING_SITE("zavo::ElementVersionManager::Get"));
}

const ElementMap<int>& ElementVersionManager::GetAll() const
{
    return m_versions;
}

ElementMap<int>& ElementVersionManager::GetAll()
{
    return m_versions;
}

void ElementVersionManager::Clear()
{
    m_versions.clear();
}

const char* ElementVersionManager::ClassType()
{
    // Each class passes its own slot with its own text; one slot shared by two classes could not
    // keep both.
    static std::atomic<const char*> s_classType{nullptr};
    return detail::InternClassType(s_classType, "ElementVersionManager");
}

} // namespace zavo
