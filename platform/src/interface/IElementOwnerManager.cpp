#include "zavo/IElementOwnerManager.h"

#include "InterfaceClassType.h"

namespace zavo
{

IElementOwnerManager::IElementOwnerManager() noexcept = default;

IElementOwnerManager::IElementOwnerManager(const IElementOwnerManager& other) noexcept
    : IObject(other)
{
}

IElementOwnerManager::~IElementOwnerManager() = default;

void* IElementOwnerManager::QueryObject(const char* classType) const
{
    return detail::QueryInterface(*this, classType);
}

const char* IElementOwnerManager::InterfaceType()
{
    static const char* const s_interfaceType = detail::InternInterfaceType("IElementOwnerManager");
    return s_interfaceType;
}

} // namespace zavo
