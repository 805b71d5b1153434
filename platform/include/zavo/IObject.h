#pragma once

/// \file
/// The base of every platform interface.

#include "zavo/HostBuildCheck.h"

#include "zavo/DevServicesExport.h"
#include "zavo/WeakReferenceable.h"

namespace zavo
{

/// Base of every platform interface: a virtual destructor, through which whichever interface
/// holds an object destroys it, then a query by class type. The other special members of
/// this base and of every interface are protected and make, copy, move and assign the
/// interface part only, assignment through WeakReferenceable's copy assignment; the
/// implementing class makes and copies its own data.
class ZAVO_DEVSERVICES_EXPORT IObject : public WeakReferenceable
{
public:
    virtual ~IObject();

    /// Returns the address of the object seen as `classType`, or null when it is not one.
    /// `classType` is an interned class-type text, compared by address.
    virtual void* QueryObject(const char* classType) const = 0;

protected:
    IObject() noexcept = default;
    IObject(const IObject&) noexcept = default;
    IObject& operator=(const IObject&) = default;
};

} // namespace zavo
