#include "CollaborationCache/ElementEditPrivilegeManager.h"

#include "CollaborationCache/internal/CacheClassIdentity.h"
#include "CollaborationCache/internal/CacheDynamicClass.h"
#include "CollaborationCache/internal/CacheOperations.h"
#include "CollaborationCache/internal/CacheSpecialMembers.h"
#include "CollaborationCache/internal/LockGroupAssignment.h"

#include <optional>

namespace zavo
{

namespace
{
/// The policy of this cache kind (see CachePolicy.h).
struct EditPrivilegePolicy
{
    using Value = bool;
    static constexpr Value kNotFound = false;
    static constexpr std::optional<Value> kRefusedValue = std::nullopt;
    static constexpr const wchar_t* kRefusedValueMessage = nullptr;
    static constexpr const wchar_t* kAuthor = detail::kCacheCoreAuthor;
    static constexpr bool kHoldsIdLists = true;
};
} // namespace

ElementEditPrivilegeManager::ElementEditPrivilegeManager()
{
    detail::RecordClassVirtualTable(*this);
}

ElementEditPrivilegeManager::ElementEditPrivilegeManager(const ElementEditPrivilegeManager& other) =
    default;

ElementEditPrivilegeManager&
ElementEditPrivilegeManager::operator=(const ElementEditPrivilegeManager& other)
{
    // The groups' new lists are made before the flags change and put in after them, so that
    // a failed allocation in either leaves both as they were.
    detail::LockGroupAssignment groups(m_lockGroups, other.m_lockGroups);
    detail::CopyAssignCache(*this, other, &ElementEditPrivilegeManager::m_privileges);
    groups.Commit();
    return *this;
}

ElementEditPrivilegeManager::ElementEditPrivilegeManager(
    ElementEditPrivilegeManager&&
        other) noexcept(std::conjunction_v<std::is_nothrow_move_constructible<ElementMap<bool>>,
                                           std::is_nothrow_move_constructible<ElementLockGroupMap>>)
    : IElementEditPrivilegeManager(std::move(other)), m_privileges(std::move(other.m_privileges)),
      m_lockGroups(std::move(other.m_lockGroups))
{
    // The base part took nothing of the maps; the source is left empty, like a new cache.
    other.m_privileges.clear(); // NOLINT(bugprone-use-after-move)
    other.m_lockGroups.clear(); // NOLINT(bugprone-use-after-move)
}

ElementEditPrivilegeManager&
ElementEditPrivilegeManager::operator=(ElementEditPrivilegeManager&& other) noexcept(false)
{
    return detail::MoveAssignCache(*this, other, &ElementEditPrivilegeManager::m_privileges,
                                   &ElementEditPrivilegeManager::m_lockGroups);
}

ElementEditPrivilegeManager::~ElementEditPrivilegeManager() = default;

void* ElementEditPrivilegeManager::QueryObject(const char* classType) const
{
    return detail::QueryCacheObject<IElementEditPrivilegeManager>(*this, classType);
}

void ElementEditPrivilegeManager::Set(const ElementMap<bool>& privileges)
{
    detail::BatchSet<EditPrivilegePolicy>(*this, m_privileges, privileges);
}

void ElementEditPrivilegeManager::Set(const ElementId& element, bool editable)
{
    detail::SingleSet<EditPrivilegePolicy>(
        m_privileges, element, editable,
        ZAVO_WARNING_SITE("zavo::ElementEditPrivilegeManager::Set"));
}

void ElementEditPrivilegeManager::Delete(const std::vector<ElementId>& elements)
{
    detail::BatchDelete<EditPrivilegePolicy>(*this, elements);
}

void ElementEditPrivilegeManager::Delete(const ElementId& element)
{
    m_privileges.erase(element);
}

bool ElementEditPrivilegeManager::Get(const std::vector<ElementId>& elements,
                                      ElementMap<bool>& privileges) const
{
    if (elements.empty())
    {
        return true;
    }
    bool allEditable = true;
    detail::FillingBatchGet<EditPrivilegePolicy>(*this, elements, privileges,
                                                 [&allEditable](bool editable)
                                                 { allEditable = allEditable && editable; });
    return allEditable;
}

bool ElementEditPrivilegeManager::Get(const ElementId& element) const
{
    return detail::SingleGet<EditPrivilegePolicy>(
        m_privileges, element, ZAVO_WARNING_SITE("zavo::ElementEditPrivilegeManager::Get"));
}

const ElementMap<bool>& ElementEditPrivilegeManager::GetAll() const
{
    return m_privileges;
}

ElementMap<bool>& ElementEditPrivilegeManager::GetAll()
{
    return m_privileges;
}

void ElementEditPrivilegeManager::Clear()
{
    m_privileges.clear();
}

void ElementEditPrivilegeManager::SetElementsLock(const std::wstring& lockId,
                                                  const std::vector<ElementId>& elements)
{
    if (lockId.empty() || elements.empty())
    {
        return;
    }
    // All or nothing: an existing group's list is copy-assigned, which reuses its buffer when
    // it is large enough and otherwise allocates the new one before it frees the old; a new
    // group is one node, inserted whole or not at all.
    m_lockGroups.insert_or_assign(lockId, elements);
}

void ElementEditPrivilegeManager::GetElementIdsByLockId(const std::wstring& lockId,
                                                        std::vector<ElementId>& elements) const
{
    const auto found = lockId.empty() ? m_lockGroups.end() : m_lockGroups.find(lockId);
    if (found == m_lockGroups.end())
    {
        // An unknown or empty lock id empties the caller's list, so the result of an earlier call
        // cannot be mistaken for this one.
        elements.clear();
        return;
    }
    const std::vector<ElementId>& group = found->second;
    if (elements.capacity() >= group.size())
    {
        // Within the capacity the copy allocates nothing, so it cannot fail halfway.
        elements.assign(group.begin(), group.end());
        return;
    }
    // Allocates in a separate vector first: with capacity 2 and a group of 3, a failed allocation
    // throws before the swap and elements keeps its old content.
    std::vector<ElementId> copy(group);
    elements.swap(copy);
}

const ElementLockGroupMap& ElementEditPrivilegeManager::GetAllElementsLock() const
{
    return m_lockGroups;
}

void ElementEditPrivilegeManager::DeleteElementsLock(const std::wstring& lockId)
{
    if (!lockId.empty())
    {
        m_lockGroups.erase(lockId);
    }
}

void ElementEditPrivilegeManager::DeleteAllElementsLock()
{
    m_lockGroups.clear();
}

const char* ElementEditPrivilegeManager::ClassType()
{
    static std::atomic<const char*> s_classType{nullptr};
    return detail::InternClassType(s_classType, "ElementEditPrivilegeManager");
}

} // namespace zavo
