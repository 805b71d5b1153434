#pragma once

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
    WeakReferenceable& operator=(const WeakReferenceable& other);

    /// How many times the copy assignment ran in this process.
    static std::uint64_t CopyAssignmentCount() noexcept;

protected:
    WeakReferenceable() noexcept = default;
    WeakReferenceable(const WeakReferenceable&) noexcept = default;
    ~WeakReferenceable() = default;
};

} // namespace zavo
