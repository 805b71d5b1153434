#pragma once

// The test programs' one replacement of the global operator new and delete.
//
// Use: link the CMake target `zavo_allocation_hook` (an object library, so the replacement is
// always linked in). Where the option ZAVO_REPLACE_OPERATOR_NEW is off (the thread
// sanitizer's runtime defines operator new itself, in a form a program cannot replace) the
// library replaces nothing and AllocationHookInstalled() is false: a test that needs the
// hook then skips itself (ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK in FailurePoints.h). Then:
//   - CurrentHeapTotals(): blocks and bytes live over the whole process, for leak checks.
//     Keeping them costs every allocation and release a size query and two atomic updates;
//     the target `zavo_allocation_hook_without_totals` leaves them out (and this function
//     undefined), so that a program which only watches, the benchmarks, pays nothing
//     outside a watch but the test whether one is active;
//   - AllocationWatch: while alive, numbers the calling thread's allocations, tallies their
//     bytes, records each allocation and release, and can make the k-th one fail.
//
// A replaced operator new only sees allocations of code linked into the same program: on
// Windows a DLL with its own C++ runtime keeps its own, so the code under test is compiled
// into the test program (target `zavo_cache_module_static`).

#include <cstdint>
#include <new>
#include <ostream>
#include <vector>

namespace zavo::testing
{

/// The std::bad_alloc the hook throws; it carries the number of the allocation it failed, so
/// that a caller can tell it from a copy or from a different exception.
class InjectedAllocationFailure final : public std::bad_alloc
{
public:
    explicit InjectedAllocationFailure(std::uint64_t ordinal) noexcept : m_ordinal(ordinal) {}

    const char* what() const noexcept override { return "injected allocation failure"; }
    std::uint64_t Ordinal() const noexcept { return m_ordinal; }

private:
    std::uint64_t m_ordinal;
};

/// Blocks and bytes handed out by operator new and not yet given back, over the whole
/// process. Bytes are what the C library's allocator reports for each block.
struct HeapTotals
{
    std::int64_t liveBlocks = 0;
    std::int64_t liveBytes = 0;

    friend bool operator==(const HeapTotals&, const HeapTotals&) = default;
};

HeapTotals CurrentHeapTotals() noexcept;

/// Returns whether this program's operator new is the hook's; without it nothing is counted
/// or failed.
bool AllocationHookInstalled() noexcept;

inline void PrintTo(const HeapTotals& totals, std::ostream* out)
{
    *out << totals.liveBlocks << " blocks of " << totals.liveBytes << " bytes";
}

/// What one thread asked of operator new and gave back to operator delete while watched.
/// `requestedBytes` are the sizes passed to operator new (what std::allocator asks for);
/// `heapBytes` the allocator's chunks behind them (usable size plus, on glibc, the chunk
/// header), the memory the process really holds.
struct AllocationTally
{
    std::int64_t allocations = 0;
    std::int64_t requestedBytes = 0;
    std::int64_t heapBytes = 0;
    std::int64_t frees = 0;
    std::int64_t freedRequestedBytes = 0;
    std::int64_t freedHeapBytes = 0;
    /// Frees through an unsized operator delete, whose requested size is unknown; the net
    /// requested bytes are exact only while this stays 0.
    std::int64_t unsizedFrees = 0;

    std::int64_t LiveBlocks() const { return allocations - frees; }
    std::int64_t LiveRequestedBytes() const { return requestedBytes - freedRequestedBytes; }
    std::int64_t LiveHeapBytes() const { return heapBytes - freedHeapBytes; }
};

/// One allocation or release seen by an AllocationWatch.
struct AllocationEvent
{
    bool isAllocation; // false: a release
    const void* address;
};

/// While alive, watches the allocations and releases of the thread that made it. At most
/// one watch per thread at a time.
class AllocationWatch
{
public:
    /// Makes the `failingAllocation`-th allocation from now (1-based) throw
    /// InjectedAllocationFailure; 0 fails none.
    explicit AllocationWatch(std::uint64_t failingAllocation = 0) noexcept;
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    /// Makes the `n`-th allocation from now (1-based) fail; 0 fails none.
    void FailNthAllocation(std::uint64_t n) noexcept;

    /// Returns the allocations attempted since the watch was made or restarted, the failed one
    /// included.
    std::uint64_t Allocations() const noexcept;
    /// Returns whether the chosen allocation was reached and made to fail.
    bool Failed() const noexcept;

    /// Returns the bytes counted so far.
    const AllocationTally& Tally() const noexcept;
    /// Ends watching; the tally, count and events keep what was seen.
    const AllocationTally& Stop() noexcept;

    /// Returns every allocation and release so far, in order. Aborts the program if there
    /// were more than the watch can record (4096).
    std::vector<AllocationEvent> Events() const;
    /// Counts the blocks allocated so far and not released yet.
    int OutstandingCount() const;

    /// Forgets everything seen so far, and any failure asked for.
    void Restart() noexcept;
};

} // namespace zavo::testing
