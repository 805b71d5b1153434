#pragma once

#include "zavo/UniqueString.h"

namespace zavo::detail
{

// The interned class-type text of an interface, made once per interface.
inline const char* InternInterfaceType(const char* name)
{
    return UniqueString::Find(name, true)->GetContent().c_str();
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
