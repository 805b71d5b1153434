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
/// callers observe that an assignment reached this base. Made or copied only as the base
/// part of a derived class, a copy being a new object that takes no weak reference of its
/// source; never destroyed through this class (IObject's destructor is the virtual one).
class ZAVO_DEVSERVICES_EXPORT WeakReferenceable
{
public:
    /// Keeps this object's weak references and counts the call; copies nothing.
    WeakReferenceable& operator=(const WeakReferenceable& other);

    /// Returns how many times the copy assignment ran in this process.
    static std::uint64_t CopyAssignmentCount() noexcept;

protected:
    WeakReferenceable() noexcept = default;
    WeakReferenceable(const WeakReferenceable&) noexcept = default;
    ~WeakReferenceable() = default;
};

} // namespace zavo
