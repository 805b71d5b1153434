#pragma once

#include "zavo/UniqueString.h"

#include <atomic>

namespace zavo::detail
{

// The interned class-type text of an interface, kept in `slot` from the first call on, as the
// module's InternClassType keeps a cache's (whose comment says why the two stay apart).
inline const char* InternInterfaceType(std::atomic<const char*>& slot, const char* name)
{
    const char* interned = slot.load(std::memory_order_acquire);
    if (interned == nullptr)
    {
        interned = UniqueString::Find(name, true)->GetContent().c_str();
        slot.store(interned, std::memory_order_release);
    }
    return interned;
}

// What every cache interface answers to a class-type query: itself for its own type.
template <class Interface> void* QueryInterface(const Interface& self, const char* classType)
{
    if (classType != nullptr && classType == Interface::InterfaceType())
    {
        return const_cast<Interface*>(&self);
    }
    return nullptr;
}

} // namespace zavo::detail
