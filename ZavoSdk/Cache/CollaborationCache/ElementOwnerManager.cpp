/*
 * Keeps one long long owner id per element and answers both ways, from element to owner and from
 * owner to elements. Set, the Get overloads and batch Delete pass through shared detail templates
 * steered by OwnerPolicy, while single Delete, Clear and GetAll reach m_owners directly. The
 * references from GetAll refer to the cache's own map, so they show later changes and end with the
 * cache.
 */
#include "CollaborationCache/ElementOwnerManager.h"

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
struct OwnerPolicy
{
    using Value = long long;
    static constexpr Value kNotFound = -1;
    static constexpr std::optional<Value> kRefusedValue = kNotFound;
    static constexpr const wchar_t* kRefusedValueMessage = L"ownerId = -1";
    static constexpr const wchar_t* kAuthor = detail::kCacheCoreAuthor;
    static constexpr bool kHoldsIdLists = false;
};
} // namespace

ElementOwnerManager::ElementOwnerManager()
{
    detail::RecordClassVirtualTable(*this);
}

// Since the class declares copying but no move, an rvalue source also lands here and keeps its
// entries.
ElementOwnerManager::ElementOwnerManager(const ElementOwnerManager& other) = default;

ElementOwnerManager& ElementOwnerManager::operator=(const ElementOwnerManager& other)
{
    return detail::CopyAssignCache(*this, other, &ElementOwnerManager::m_owners);
}

ElementOwnerManager::~ElementOwnerManager() = default;

void* ElementOwnerManager::QueryObject(const char* classType) const
{
    return detail::QueryCacheObject<IElementOwnerManager>(*this, classType);
}

void ElementOwnerManager::Set(const ElementMap<long long>& owners)
{
    detail::BatchSet<OwnerPolicy>(*this, m_owners, owners);
}

void ElementOwnerManager::Set(const ElementId& element, long long ownerId)
{
    // The site text is a plain literal, so renaming the class or the method leaves it unchanged
    // unless it is edited too.
    detail::SingleSet<OwnerPolicy>(m_owners, element, ownerId,
                                   ZAVO_WARNING_SITE("zavo::ElementOwnerManager::Set"));
}

void ElementOwnerManager::Delete(const std::vector<ElementId>& elements)
{
    detail::BatchDelete<OwnerPolicy>(*this, elements);
}

void ElementOwnerManager::Delete(const ElementId& element)
{
    // Erasing an element that has no entry changes nothing, so no lookup is needed first.
    m_owners.erase(element);
}

const std::vector<ElementId> ElementOwnerManager::Get(long long ownerId) const
{
    return detail::ReverseGet<OwnerPolicy>(m_owners, ownerId);
}

// The result is const, so assigning it to an existing map copies every entry; initialising a new
// map from it does not.
const ElementMap<long long> ElementOwnerManager::Get(const std::vector<ElementId>& elements) const
{
    ElementMap<long long> owners;
    detail::ReturningBatchGet<OwnerPolicy>(*this, elements, owners);
    return owners;
}

long long ElementOwnerManager::Get(const ElementId& element) const
{
    return detail::SingleGet<OwnerPolicy>(m_owners, element,
                                          ZAVO_WARNING_SITE("zavo::ElementOwnerManager::Get"));
}

const ElementMap<long long>& ElementOwnerManager::GetAll() const
{
    return m_owners;
}

ElementMap<long long>& ElementOwnerManager::GetAll()
{
    return m_owners;
}

void ElementOwnerManager::Clear()
{
    m_owners.clear();
}

const char* ElementOwnerManager::ClassType()
{
    static std::atomic<const char*> s_classType{nullptr};
    return detail::InternClassType(s_classType, "ElementOwnerManager");
}

} // namespace zavo
