#pragma once

#include "zavo/HostBuildCheck.h"

#include "zavo/DevServicesExport.h"
#include "zavo/WeakReferenceable.h"

namespace zavo
{

/// Base of every platform interface: a virtual destructor, then a query by class type.
class ZAVO_DEVSERVICES_EXPORT IObject : public WeakReferenceable
{
public:
    virtual ~IObject();

    /// The address of the object seen as `classType`, or null when it is not one.
    /// `classType` is an interned class-type text, compared by address.
    virtual void* QueryObject(const char* classType) const = 0;

protected:
    IObject() noexcept = default;
    IObject(const IObject&) noexcept = default;
    IObject& operator=(const IObject&) = default;
};

} // namespace zavo
