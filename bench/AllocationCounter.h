#pragma once

#include <cstdint>

namespace zavo::bench
{

/// What the calling thread asked of the global operator new and gave back to operator delete
/// while a count was open. `requestedBytes` are the sizes passed to operator new (what
/// std::allocator asks for); `heapBytes` are glibc's chunks behind them (usable size plus
/// the chunk header), the memory the process really holds.
struct AllocationTally
{
    std::int64_t allocations = 0;
    std::int64_t requestedBytes = 0;
    std::int64_t heapBytes = 0;
    std::int64_t frees = 0;
    std::int64_t freedRequestedBytes = 0;
    std::int64_t freedHeapBytes = 0;
    /// Frees through the unsized operator delete, whose requested size is unknown; the net
    /// requested bytes are exact only while this stays 0.
    std::int64_t unsizedFrees = 0;

    std::int64_t LiveBlocks() const { return allocations - frees; }
    std::int64_t LiveRequestedBytes() const { return requestedBytes - freedRequestedBytes; }
    std::int64_t LiveHeapBytes() const { return heapBytes - freedHeapBytes; }
};

/// Counts the calling thread's allocations from construction until Stop() or destruction.
/// Counts do not nest.
class AllocationCount
{
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    /// Ends counting; the tally keeps what was counted.
    const AllocationTally& Stop();
    const AllocationTally& Tally() const;
};

} // namespace zavo::bench
