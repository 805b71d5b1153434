#pragma once

#include "zavo/UniqueString.h"

#include <atomic>

namespace zavo::detail
{

/// Returns the characters of the process-wide interned copy of `name`: one address per text, kept
/// in `slot` from the first call on. `slot` is a constant-initialised static, never one with a
/// dynamic initialiser: that needs a thread-safe guard, and a guard makes a static C++ runtime
/// take a TLS slot and two handles that a Windows DLL never gives back, at each load. Threads
/// that race on the first call each intern the same text and store the same address. The
/// platform stand-in's interfaces intern their own types with the same steps
/// (`InternInterfaceType`), but the real platform's libraries export no such helper, so the
/// module builds against none and keeps this one.
inline const char* InternClassType(std::atomic<const char*>& slot, const char* name)
{
    const char* interned = slot.load(std::memory_order_acquire);
    if (interned == nullptr)
    {
        interned = UniqueString::Find(name, true)->GetContent().c_str();
        slot.store(interned, std::memory_order_release);
    }
    return interned;
}

/// Returns a cache's answer to a class-type query: the cache itself for its own class type, decided
/// by address alone; every other type is answered by the interface, called directly.
template <class Interface, class Cache>
void* QueryCacheObject(const Cache& self, const char* classType)
{
    if (classType == nullptr)
    {
        return nullptr;
    }
    if (classType == Cache::ClassType())
    {
        return const_cast<Cache*>(&self);
    }
    return self.Interface::QueryObject(classType);
}

} // namespace zavo::detail
