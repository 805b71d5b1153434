/*
 * Lets a holder of the object reach this interface by its interned class-type name.
 */
#include "zavo/IElementVersionManager.h"

#include "InterfaceClassType.h"

#include <atomic>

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
    // The void pointer comes from an IElementVersionManager pointer, so it must be cast back to
    // exactly that type.
    return detail::QueryInterface(*this, classType);
}

const char* IElementVersionManager::InterfaceType()
{
    static std::atomic<const char*> s_interfaceType{nullptr};
    return detail::InternInterfaceType(s_interfaceType, "IElementVersionManager");
}

} // namespace zavo
