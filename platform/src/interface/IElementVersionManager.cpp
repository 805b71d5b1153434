#include "zavo/IElementVersionManager.h"

#include "InterfaceClassType.h"

namespace zavo
{

IElementVersionManager::IElementVersionManager() noexcept = default;

IElementVersionManager::IElementVersionManager(const IElementVersionManager& other) noexcept
    : IObject(other)
{
}

IElementVersionManager::~IElementVersionManager() = default;

void* IElementVersionManager::QueryObject(const char* classType) const
{
    return detail::QueryInterface(*this, classType);
}

const char* IElementVersionManager::InterfaceType()
{
    static const char* const s_interfaceType =
        detail::InternInterfaceType("IElementVersionManager");
    return s_interfaceType;
}

} // namespace zavo
