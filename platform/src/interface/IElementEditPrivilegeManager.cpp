#include "zavo/IElementEditPrivilegeManager.h"

#include "InterfaceClassType.h"

namespace zavo
{

IElementEditPrivilegeManager::IElementEditPrivilegeManager() noexcept = default;

IElementEditPrivilegeManager::IElementEditPrivilegeManager(
    const IElementEditPrivilegeManager& other) noexcept
    : IObject(other)
{
}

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
    static const char* const s_interfaceType =
        detail::InternInterfaceType("IElementEditPrivilegeManager");
    return s_interfaceType;
}

} // namespace zavo
