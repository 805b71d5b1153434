#include "zavo/IElementOccupantManager.h"

#include "InterfaceClassType.h"

namespace zavo
{

IElementOccupantManager::IElementOccupantManager() noexcept = default;

IElementOccupantManager::IElementOccupantManager(const IElementOccupantManager& other) noexcept
    : IObject(other)
{
}

IElementOccupantManager::IElementOccupantManager(IElementOccupantManager&& other) noexcept
    : IObject(other)
{
}

IElementOccupantManager::~IElementOccupantManager() = default;

void* IElementOccupantManager::QueryObject(const char* classType) const
{
    return detail::QueryInterface(*this, classType);
}

const char* IElementOccupantManager::InterfaceType()
{
    static const char* const s_interfaceType =
        detail::InternInterfaceType("IElementOccupantManager");
    return s_interfaceType;
}

} // namespace zavo
