#include "CollaborationCache/ElementOwnerManager.h"

#include "CollaborationCache/internal/CacheClassIdentity.h"
#include "CollaborationCache/internal/CacheOperations.h"
#include "CollaborationCache/internal/CacheSpecialMembers.h"

namespace zavo
{

namespace
{
constexpr detail::CacheValueRules<long long> kOwnerRules{-1, detail::kCacheCoreAuthor,
                                                         L"ownerId = -1"};
} // namespace

ElementOwnerManager::ElementOwnerManager() = default;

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
    detail::SetEach<kOwnerRules>(*this, m_owners, owners);
}

void ElementOwnerManager::Set(const ElementId& element, long long ownerId)
{
    detail::StoreChecked(m_owners, element, ownerId, kOwnerRules,
                         ZAVO_WARNING_SITE("zavo::ElementOwnerManager::Set"));
}

void ElementOwnerManager::Delete(const std::vector<ElementId>& elements)
{
    detail::DeleteEach(*this, elements);
}

void ElementOwnerManager::Delete(const ElementId& element)
{
    m_owners.erase(element);
}

const std::vector<ElementId> ElementOwnerManager::Get(long long ownerId) const
{
    return detail::CollectElementsWithValue(m_owners, ownerId, kOwnerRules.notFound);
}

const ElementMap<long long> ElementOwnerManager::Get(const std::vector<ElementId>& elements) const
{
    ElementMap<long long> owners;
    detail::GetEachInto<kOwnerRules>(*this, elements, owners);
    return owners;
}

long long ElementOwnerManager::Get(const ElementId& element) const
{
    return detail::LookUpChecked(m_owners, element, kOwnerRules,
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
