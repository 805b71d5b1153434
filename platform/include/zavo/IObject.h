#pragma once

/// \file
/// The base of every platform interface.

#include "zavo/HostBuildCheck.h"

#include "zavo/DevServicesExport.h"
#include "zavo/WeakReferenceable.h"

namespace zavo
{

/// Base of every platform interface: a virtual destructor, then a query by class type.
class ZAVO_DEVSERVICES_EXPORT IObject : public WeakReferenceable
{
public:
    /// Destroys the object through whichever interface holds it.
    virtual ~IObject();

    /// The address of the object seen as `classType`, or null when it is not one.
    /// `classType` is an interned class-type text, compared by address.
    virtual void* QueryObject(const char* classType) const = 0;

protected:
    /// For derived classes only.
    IObject() noexcept = default;
    /// Copies the base part.
    IObject(const IObject&) noexcept = default;
    /// Assigns the base part through WeakReferenceable's copy assignment.
    IObject& operator=(const IObject&) = default;
};

} // namespace zavo
