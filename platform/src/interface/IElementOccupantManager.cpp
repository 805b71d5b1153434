/*
 * Answers class-type queries for this interface: QueryObject returns the object itself when given
 * the pointer that InterfaceType returns, and null otherwise.
 */
#include "zavo/IElementOccupantManager.h"

#include "InterfaceClassType.h"

#include <atomic>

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

// The result is a non-const pointer although the method is const, so the caller must keep to the
// object's real constness.
void* IElementOccupantManager::QueryObject(const char* classType) const
{
    return detail::QueryInterface(*this, classType);
}

const char* IElementOccupantManager::InterfaceType()
{
    static std::atomic<const char*> s_interfaceType{nullptr};
    return detail::InternInterfaceType(s_interfaceType, "IElementOccupantManager");
}

} // namespace zavo
