/*
 * Implements the cache that maps an element to a long long occupant id, held in one map,
 * m_occupants. Single and batch calls hand that map, or the whole object, to shared templates in
 * detail, and OccupantPolicy tells those templates how this kind of cache differs from its
 * siblings. Single Delete, Clear and GetAll work on the map directly, without the policy and
 * without a lock, so callers that share a cache between threads must serialise their calls.
 */
#include "CollaborationCache/ElementOccupantManager.h"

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
struct OccupantPolicy
{
    using Value = long long;
    static constexpr Value kNotFound = -1;
    // A stored -1 would read the same as a missing entry, so the value that means not found is
    // also the one refused. Changing kNotFound moves both, but the message text below spells out
    // -1 and must be changed by hand.
    static constexpr std::optional<Value> kRefusedValue = kNotFound;
    static constexpr const wchar_t* kRefusedValueMessage = L"occupantId = -1";
    static constexpr const wchar_t* kAuthor = detail::kOccupancyAuthor;
    static constexpr bool kHoldsIdLists = false;
};
} // namespace

ElementOccupantManager::ElementOccupantManager()
{
    // Runs in the body, when the base and the map are built and the object's dynamic type is
    // already this class.
    detail::RecordClassVirtualTable(*this);
}

ElementOccupantManager::ElementOccupantManager(const ElementOccupantManager& other) = default;

ElementOccupantManager& ElementOccupantManager::operator=(const ElementOccupantManager& other)
{
    return detail::CopyAssignCache(*this, other, &ElementOccupantManager::m_occupants);
}

ElementOccupantManager::ElementOccupantManager(ElementOccupantManager&& other) noexcept(
    std::is_nothrow_move_constructible_v<ElementMap<long long>>)
    : IElementOccupantManager(std::move(other)), m_occupants(std::move(other.m_occupants))
{
    // The base part took nothing of the maps; the source is left empty, like a new cache.
    other.m_occupants.clear(); // NOLINT(bugprone-use-after-move)
}

ElementOccupantManager&
ElementOccupantManager::operator=(ElementOccupantManager&& other) noexcept(false)
{
    return detail::MoveAssignCache(*this, other, &ElementOccupantManager::m_occupants);
}

ElementOccupantManager::~ElementOccupantManager() = default;

void* ElementOccupantManager::QueryObject(const char* classType) const
{
    return detail::QueryCacheObject<IElementOccupantManager>(*this, classType);
}

void ElementOccupantManager::Set(const ElementMap<long long>& occupants)
{
    detail::BatchSet<OccupantPolicy>(*this, m_occupants, occupants);
}

void ElementOccupantManager::Set(const ElementId& element, long long occupantId)
{
    detail::SingleSet<OccupantPolicy>(m_occupants, element, occupantId,
                                      ZAVO_WARNING_SITE("zavo::ElementOccupantManager::Set"));
}

void ElementOccupantManager::Delete(const std::vector<ElementId>& elements)
{
    detail::BatchDelete<OccupantPolicy>(*this, elements);
}

void ElementOccupantManager::Delete(const ElementId& element)
{
    m_occupants.erase(element);
}

// The map is keyed by element, so the ids must be found by value: with A and B held by 7 and C by
// 9, Get(7) answers A and B, in no order to rely on.
const std::vector<ElementId> ElementOccupantManager::Get(long long occupantId) const
{
    return detail::ReverseGet<OccupantPolicy>(m_occupants, occupantId);
}

const ElementMap<long long>
ElementOccupantManager::Get(const std::vector<ElementId>& elements) const
{
    ElementMap<long long> occupants;
    detail::ReturningBatchGet<OccupantPolicy>(*this, elements, occupants);
    return occupants;
}

long long ElementOccupantManager::Get(const ElementId& element) const
{
    return detail::SingleGet<OccupantPolicy>(
        m_occupants, element, ZAVO_WARNING_SITE("zavo::ElementOccupantManager::Get"));
}

const ElementMap<long long>& ElementOccupantManager::GetAll() const
{
    return m_occupants;
}

// Hands out the live map: a write through it skips Set and its policy, so even -1 can get in.
ElementMap<long long>& ElementOccupantManager::GetAll()
{
    return m_occupants;
}

void ElementOccupantManager::Clear()
{
    m_occupants.clear();
}

const char* ElementOccupantManager::ClassType()
{
    static std::atomic<const char*> s_classType{nullptr};
    return detail::InternClassType(s_classType, "ElementOccupantManager");
}

} // namespace zavo
