#pragma once

#include "zavo/UniqueString.h"

namespace zavo::detail
{

/// The characters of the process-wide interned copy of `name`: one address per text.
inline const char* InternClassType(const char* name)
{
    return UniqueString::Find(name, true)->GetContent().c_str();
}

/// A cache's answer to a class-type query: the cache itself for its own class type, decided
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
