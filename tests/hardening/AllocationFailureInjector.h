#pragma once

// Replaces the global operator new and delete of the program that links
// AllocationFailureInjector.cpp. Every allocation of the program is counted in the heap
// totals; allocations made on a thread inside an AllocationFailureScope are numbered, and
// the one whose number the scope names throws InjectedAllocationFailure instead.
//
// A replaced operator new only sees allocations of code linked into the same program: on
// Windows a DLL with its own C++ runtime keeps its own, so the code under test is compiled
// into the test program.

#include <cstdint>
#include <new>
#include <ostream>

namespace zavo::hardening
{

/// The std::bad_alloc the injector throws; it carries the number of the allocation it
/// failed, so that a caller can tell it from a copy or from a different exception.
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
/// process.
struct HeapTotals
{
    std::int64_t liveBlocks = 0;
    std::int64_t liveBytes = 0;

    friend bool operator==(const HeapTotals&, const HeapTotals&) = default;
};

HeapTotals CurrentHeapTotals() noexcept;

inline void PrintTo(const HeapTotals& totals, std::ostream* out)
{
    *out << totals.liveBlocks << " blocks of " << totals.liveBytes << " bytes";
}

/// While alive, numbers the allocations of the thread that made it from 1 and makes the
/// `failingAllocation`-th one throw (0: none fails). At most one scope per thread at a time.
class AllocationFailureScope
{
public:
    explicit AllocationFailureScope(std::uint64_t failingAllocation) noexcept;
    ~AllocationFailureScope();
    AllocationFailureScope(const AllocationFailureScope&) = delete;
    AllocationFailureScope& operator=(const AllocationFailureScope&) = delete;

    /// Allocations attempted in the scope so far, the failed one included.
    std::uint64_t Allocations() const noexcept;
    /// Whether the chosen allocation was reached and made to fail.
    bool Failed() const noexcept;
};

} // namespace zavo::hardening
