#pragma once

/// \file
/// The root of the platform's object tree.

#include "zavo/HostBuildCheck.h"

#include "zavo/DevServicesExport.h"

#include <cstdint>

namespace zavo
{

/// Root of the platform's object tree. Weak references to an object are bound to the
/// object itself, so assignment never copies them: it only keeps count, which lets
/// callers observe that an assignment reached this base.
class ZAVO_DEVSERVICES_EXPORT WeakReferenceable
{
public:
    /// Keeps this object's weak references and counts the call; copies nothing.
    WeakReferenceable& operator=(const WeakReferenceable& other);

    /// How many times the copy assignment ran in this process.
    static std::uint64_t CopyAssignmentCount() noexcept;

protected:
    /// For derived classes only.
    WeakReferenceable() noexcept = default;
    /// A new object: no weak reference of the source is copied.
    WeakReferenceable(const WeakReferenceable&) noexcept = default;
    /// Not destroyed through this class: IObject's destructor is the virtual one.
    ~WeakReferenceable() = default;
};

} // namespace zavo
