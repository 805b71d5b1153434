/*
 * Ties the interface to its interned class-type name, by which QueryObject recognises a request
 * for it.
 */
#include "zavo/IElementOwnerManager.h"

#include "InterfaceClassType.h"

#include <atomic>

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
    // The slot belongs to this interface alone; sharing it would make two interfaces answer to one
    // type.
    static std::atomic<const char*> s_interfaceType{nullptr};
    return detail::InternInterfaceType(s_interfaceType, "IElementOwnerManager");
}

} // namespace zavo
