/*
 * Gives the interface its run-time type: InterfaceType interns the name, and QueryObject compares
 * addresses with it, so an equal text that was not interned gets null.
 */
#include "zavo/IElementEditPrivilegeManager.h"

#include "InterfaceClassType.h"

#include <atomic>

namespace zavo
{

IElementEditPrivilegeManager::IElementEditPrivilegeManager() noexcept = default;

IElementEditPrivilegeManager::IElementEditPrivilegeManager(
    const IElementEditPrivilegeManager& other) noexcept
    : IObject(other)
{
}

// The named parameter is an lvalue, so the base is copied even when the source is a temporary.
IElementEditPrivilegeManager::IElementEditPrivilegeManager(
    IElementEditPrivilegeManager&& other) noexcept
    : IObject(other)
{
}

IElementEditPrivilegeManager::~IElementEditPrivilegeManager() = default;

void* IElementEditPrivilegeManager::QueryObject(const char* classType) const
{
    return detail::QueryInterface(*this, classType);
}

const char* IElementEditPrivilegeManager::InterfaceType()
{
    static std::atomic<const char*> s_interfaceType{nullptr};
    return detail::InternInterfaceType(s_interfaceType, "IElementEditPrivilegeManager");
}

} // namespace zavo
