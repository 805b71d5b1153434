#pragma once

// Replaces the global operator new and delete of the test program that links
// AllocationProbe.cpp, so that a test can watch the allocations of the code it calls and
// make one of them fail. Only the thread that made the probe is watched.

#include <cstddef>
#include <vector>

namespace zavo::testing
{

struct AllocationEvent
{
    bool isAllocation; // false: a release
    const void* address;
};

/// While alive, records every allocation and release on the thread that made it. At most
/// one probe per thread at a time.
class AllocationProbe
{
public:
    AllocationProbe() noexcept;
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    /// Makes the `n`-th allocation from now (1-based) throw std::bad_alloc; 0 fails none.
    void FailNthAllocation(int n) noexcept;

    /// Allocations attempted since the probe was made, the failed one included.
    int AllocationCount() const noexcept;

    /// Memory allocated since the probe was made and not released yet.
    int OutstandingCount() const;

    /// Every allocation and release since the probe was made, in order.
    std::vector<AllocationEvent> Events() const;

    /// Forgets the events and the count so far, and any failure asked for.
    void Restart() noexcept;
};

} // namespace zavo::testing
