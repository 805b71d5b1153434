/*
 * Replaces the global operator new and delete with versions that use the C library's allocator
 * directly and count what passes through. The forms of operator new end in Allocate, the nothrow
 * ones by way of AllocateOrNull, and the forms of operator delete end in Release. Both report to
 * Count, which updates the process-wide atomics and, if the calling thread is being watched, that
 * thread's t_watch. AllocationWatch has no data of its own: its methods act on the t_watch of
 * whichever thread calls them, so a watch has to be made, read and destroyed on one thread.
 */
#include "AllocationHook.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// malloc_usable_size and posix_memalign, or _msize on Windows.
#include <malloc.h>
#include <stdlib.h>

namespace zavo::testing
{

namespace
{

// The event array is part of thread-local storage, so recording needs no heap. At 16 bytes an
// event on a 64-bit target, this makes 64 KiB for each thread.
constexpr int kMaxEvents = 4096;

// Trivial and constant-initialised, so reaching it from operator new allocates nothing.
struct ThreadWatch
{
    // Gates everything below: while it is false, Allocate and Count leave the other fields alone,
    // which is why results can still be read after Stop.
    bool active;
    bool failed;
    bool overflowed;
    // Counts attempts, including the one made to fail, whereas tally.allocations counts blocks
    // really made. If the third attempt is failed, this is 3 and the tally says 2.
    std::uint64_t allocations;
    std::uint64_t failingAllocation;
    AllocationTally tally;
    int eventCount;
    AllocationEvent events[kMaxEvents];
};

constinit thread_local ThreadWatch t_watch{};

#if defined(ZAVO_ALLOCATION_HOOK_WITHOUT_TOTALS)
constexpr bool kKeepsTotals = false;
#else
constexpr bool kKeepsTotals = true;
#endif

// Signed, because a block made by another module's operator new and released here is subtracted
// without ever having been added.
std::atomic<std::int64_t> g_liveBlocks{0};
std::atomic<std::int64_t> g_liveBytes{0};

// Blocks come straight from the C library's allocator and carry nothing of their own, so a
// block that another module's operator new made (a DLL with its own C++ runtime on the same
// C library) may be released here, and one made here may be released there. A block's bytes
// are what the allocator reports for it, the same when it is made and when it is released.
#if defined(_WIN32)
// The C library here has no size query for _aligned_malloc's blocks, so an over-aligned
// block is cut from a larger malloc block whose address sits just before it.
void* RawBlockOf(void* block) noexcept
{
    // Copied with memcpy, so the slot in front of the block need not be aligned for a pointer.
    void* raw = nullptr;
    std::memcpy(&raw, static_cast<char*>(block) - sizeof raw, sizeof raw);
    return raw;
}
#endif

std::size_t BlockBytes(void* block, std::size_t alignment) noexcept
{
#if defined(_WIN32)
    // _msize accepts only an address that malloc returned, so an over-aligned block is measured by
    // its raw block, padding and stored pointer included.
    return _msize(alignment == 0 ? block : RawBlockOf(block));
#else
    static_cast<void>(alignment);
    return malloc_usable_size(block);
#endif
}

// On 64-bit glibc a 24-byte request has 24 usable bytes and is counted as 32.
std::int64_t HeapBytes(std::size_t blockBytes) noexcept
{
#if defined(__GLIBC__)
    // glibc's chunk header in front of the usable bytes.
    return static_cast<std::int64_t>(blockBytes + sizeof(std::size_t));
#else
    return static_cast<std::int64_t>(blockBytes);
#endif
}

void Record(bool isAllocation, const void* address) noexcept
{
    // The first kMaxEvents events are kept and later ones dropped. The flag lets Events refuse to
    // hand out a truncated record, while the tally goes on counting correctly.
    if (t_watch.eventCount == kMaxEvents)
    {
        t_watch.overflowed = true;
        return;
    }
    t_watch.events[t_watch.eventCount++] = {isAllocation, address};
}

// `alignment` 0: the alignment of every fundamental type, which malloc gives.
void* TryAllocate(std::size_t size, std::size_t alignment) noexcept
{
    void* block = nullptr;
    if (alignment == 0)
    {
        block = std::malloc(size);
    }
    else
    {
#if defined(_WIN32)
        // The extra bytes cover the stored pointer and the worst padding, alignment - 1. With
        // alignment 64 and a start 24 bytes past a multiple of 64, the padding is (64 - 24) % 64 =
        // 40. The outer remainder turns a padding of 64 into 0 when the start is already aligned.
        if (void* raw = std::malloc(size + alignment + sizeof raw))
        {
            char* start = static_cast<char*>(raw) + sizeof raw;
            block = start +
                    (alignment - reinterpret_cast<std::uintptr_t>(start) % alignment) % alignment;
            std::memcpy(static_cast<char*>(block) - sizeof raw, &raw, sizeof raw);
        }
#else
        // posix_memalign requires a multiple of the pointer size, so a smaller alignment such as 4
        // is raised to it.
        if (posix_memalign(&block, alignment < sizeof(void*) ? sizeof(void*) : alignment, size) !=
            0)
        {
            // After a failure the value left in the output pointer is not something to rely on,
            // and the caller recognises failure by null.
            block = nullptr;
        }
#endif
    }
    return block;
}

// Counts a block made (`isAllocation`) or about to be released: in the process's totals, and
// in the calling thread's watch when one is active.
void Count(bool isAllocation, void* block, std::size_t alignment, std::size_t size,
           bool sized) noexcept
{
    const auto bytes = static_cast<std::int64_t>(BlockBytes(block, alignment));
    if (kKeepsTotals)
    {
        g_liveBlocks.fetch_add(isAllocation ? 1 : -1, std::memory_order_relaxed);
        g_liveBytes.fetch_add(isAllocation ? bytes : -bytes, std::memory_order_relaxed);
    }
    if (!t_watch.active)
    {
        return;
    }
    const std::int64_t heapBytes = HeapBytes(static_cast<std::size_t>(bytes));
    if (isAllocation)
    {
        ++t_watch.tally.allocations;
        t_watch.tally.requestedBytes += static_cast<std::int64_t>(size);
        t_watch.tally.heapBytes += heapBytes;
        // Only an allocation can raise the peak, so it is updated here, after heapBytes has grown,
        // and not on release.
        t_watch.tally.peakHeapBytes =
            std::max(t_watch.tally.peakHeapBytes, t_watch.tally.LiveHeapBytes());
    }
    else
    {
        ++t_watch.tally.frees;
        t_watch.tally.freedHeapBytes += heapBytes;
        if (sized)
        {
            t_watch.tally.freedRequestedBytes += static_cast<std::int64_t>(size);
        }
        else
        {
            // The caller gave no size, so freedRequestedBytes cannot follow this release. Heap
            // bytes stay exact, since they come from the allocator.
            ++t_watch.tally.unsizedFrees;
        }
    }
    Record(isAllocation, block);
}

[[maybe_unused]] void Release(void* block, std::size_t alignment, std::size_t size,
                              bool sized) noexcept
{
    // Deleting null is legal and must leave no event. It also has to stop here because the size
    // query needs a real block.
    if (block == nullptr)
    {
        return;
    }
    if (kKeepsTotals || t_watch.active)
    {
        // Counting comes before the free: the size can only be asked of a live block, and once it
        // is freed another thread may be given the same address.
        Count(false, block, alignment, size, sized);
    }
#if defined(_WIN32)
    if (alignment != 0)
    {
        // free needs the address malloc returned. The swap waits until after Count, so that the
        // recorded release carries the same address as the recorded allocation.
        block = RawBlockOf(block);
    }
#endif
    std::free(block);
}

[[maybe_unused]] void* Allocate(std::size_t size, std::size_t alignment)
{
    if (t_watch.active)
    {
        ++t_watch.allocations;
        // The number is raised before the comparison, so the first attempt is 1 and a
        // failingAllocation of 0 never matches. Since the number moves on, just one attempt fails
        // and a retry goes through.
        if (t_watch.allocations == t_watch.failingAllocation)
        {
            t_watch.failed = true;
            // Thrown before any memory is requested and without calling the new-handler, so the
            // tally and the events show nothing of this attempt.
            throw InjectedAllocationFailure(t_watch.allocations);
        }
    }
    // The standard protocol for operator new: after a failure the installed new-handler runs and
    // the request is tried again, until it succeeds, no handler is left or the handler throws.
    for (;;)
    {
        // malloc(0) may return null, which would look like exhaustion, so one byte is requested
        // instead. Count still receives the caller's size of 0.
        if (void* block = TryAllocate(size == 0 ? 1 : size, alignment))
        {
            if (kKeepsTotals || t_watch.active)
            {
                Count(true, block, alignment, size, false);
            }
            return block;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
        {
            throw std::bad_alloc();
        }
        handler();
    }
}

[[maybe_unused]] void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept
{
    try
    {
        // InjectedAllocationFailure derives from std::bad_alloc, so an injected failure also
        // reaches nothrow callers, as null. Any other exception from a new-handler would end the
        // program, because this function is noexcept.
        return Allocate(size, alignment);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

} // namespace

bool AllocationHookInstalled() noexcept
{
#if defined(ZAVO_ALLOCATION_HOOK_OFF)
    return false;
#else
    return true;
#endif
}

#if !defined(ZAVO_ALLOCATION_HOOK_WITHOUT_TOTALS)
// The two loads are separate, so the pair is a consistent snapshot only while no other thread
// allocates or releases.
HeapTotals CurrentHeapTotals() noexcept
{
    return {g_liveBlocks.load(std::memory_order_relaxed),
            g_liveBytes.load(std::memory_order_relaxed)};
}
#endif

AllocationWatch::AllocationWatch(std::uint64_t failingAllocation) noexcept
{
    // Restart clears failingAllocation, so it has to run before the new value is stored. Watching
    // is switched on last, over a clean state.
    Restart();
    t_watch.failingAllocation = failingAllocation;
    t_watch.active = true;
}

AllocationWatch::~AllocationWatch()
{
    t_watch.active = false;
}

void AllocationWatch::FailNthAllocation(std::uint64_t n) noexcept
{
    // Turns a relative number into the absolute one Allocate compares with: after 5 attempts, n =
    // 2 selects attempt 7. Failed() is not reset here.
    t_watch.failingAllocation = n == 0 ? 0 : t_watch.allocations + n;
}

std::uint64_t AllocationWatch::Allocations() const noexcept
{
    return t_watch.allocations;
}

bool AllocationWatch::Failed() const noexcept
{
    return t_watch.failed;
}

const AllocationTally& AllocationWatch::Tally() const noexcept
{
    return t_watch.tally;
}

// The reference points into the thread's own storage, so the next watch or Restart on this thread
// overwrites what it shows.
const AllocationTally& AllocationWatch::Stop() noexcept
{
    t_watch.active = false;
    return t_watch.tally;
}

std::vector<AllocationEvent> AllocationWatch::Events() const
{
    // The copy itself allocates; it is kept out of the record.
    const bool wasActive = t_watch.active;
    t_watch.active = false;
    // A record with events missing would give wrong answers without a sign, for instance a block
    // reported as outstanding because its release was dropped.
    if (t_watch.overflowed)
    {
        std::fputs("AllocationWatch: more events than it can record\n", stderr);
        std::abort();
    }
    std::vector<AllocationEvent> events(t_watch.events, t_watch.events + t_watch.eventCount);
    t_watch.active = wasActive;
    return events;
}

// For each allocation, looks for a release of the same address later in the record. Searching only
// forward handles reused addresses: allocate A, release A, allocate A gives 1. Releases of blocks
// made before the watch are ignored. The cost grows with the square of the number of events.
int AllocationWatch::OutstandingCount() const
{
    const std::vector<AllocationEvent> events = Events();
    int outstanding = 0;
    for (auto event = events.begin(); event != events.end(); ++event)
    {
        if (!event->isAllocation)
        {
            continue;
        }
        const auto released =
            std::find_if(event + 1, events.end(),
                         [&](const AllocationEvent& later)
                         { return !later.isAllocation && later.address == event->address; });
        outstanding += released == events.end() ? 1 : 0;
    }
    return outstanding;
}

// Leaves `active` as it is, so a running watch simply goes on from zero. Blocks made earlier and
// released afterwards count as frees only, so the live figures can go below zero. The event array
// needs no clearing once its count is 0.
void AllocationWatch::Restart() noexcept
{
    t_watch.failed = false;
    t_watch.overflowed = false;
    t_watch.allocations = 0;
    t_watch.failingAllocation = 0;
    t_watch.tally = AllocationTally{};
    t_watch.eventCount = 0;
}

} // namespace zavo::testing

#if !defined(ZAVO_ALLOCATION_HOOK_OFF)
// The replaceable global allocation functions, every form, all on the scheme above.
// NOLINTBEGIN(cert-dcl58-cpp)
void* operator new(std::size_t size)
{
    return zavo::testing::Allocate(size, 0);
}
void* operator new[](std::size_t size)
{
    return zavo::testing::Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return zavo::testing::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return zavo::testing::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    return zavo::testing::AllocateOrNull(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    return zavo::testing::AllocateOrNull(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment,
                   const std::nothrow_t& /*tag*/) noexcept
{
    // An alignment passed here must come back through an aligned operator delete: on Windows it
    // tells Release that a raw block lies behind the pointer.
    return zavo::testing::AllocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t& /*tag*/) noexcept
{
    return zavo::testing::AllocateOrNull(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* pointer) noexcept
{
    // The false marks the size as unknown, so the 0 is not taken for a requested size.
    zavo::testing::Release(pointer, 0, 0, false);
}
void operator delete[](void* pointer) noexcept
{
    zavo::testing::Release(pointer, 0, 0, false);
}
void operator delete(void* pointer, std::size_t size) noexcept
{
    zavo::testing::Release(pointer, 0, size, true);
}
void operator delete[](void* pointer, std::size_t size) noexcept
{
    zavo::testing::Release(pointer, 0, size, true);
}
void operator delete(void* pointer, std::align_val_t alignment) noexcept
{
    zavo::testing::Release(pointer, static_cast<std::size_t>(alignment), 0, false);
}
void operator delete[](void* pointer, std::align_val_t alignment) noexcept
{
    zavo::testing::Release(pointer, static_cast<std::size_t>(alignment), 0, false);
}
void operator delete(void* pointer, std::size_t size, std::align_val_t alignment) noexcept
{
    zavo::testing::Release(pointer, static_cast<std::size_t>(alignment), size, true);
}
void operator delete[](void* pointer, std::size_t size, std::align_val_t alignment) noexcept
{
    zavo::testing::Release(pointer, static_cast<std::size_t>(alignment), size, true);
}
// The language calls the nothrow forms of delete when a constructor throws inside a nothrow new
// expression.
void operator delete(void* pointer, const std::nothrow_t& /*tag*/) noexcept
{
    zavo::testing::Release(pointer, 0, 0, false);
}
void operator delete[](void* pointer, const std::nothrow_t& /*tag*/) noexcept
{
    zavo::testing::Release(pointer, 0, 0, false);
}
void operator delete(void* pointer, std::align_val_t alignment,
                     const std::nothrow_t& /*tag*/) noexcept
{
    zavo::testing::Release(pointer, static_cast<std::size_t>(alignment), 0, false);
}
void operator delete[](void* pointer, std::align_val_t alignment,
                       const std::nothrow_t& /*tag*/) noexcept
{
    zavo::testing::Release(pointer, static_cast<std::size_t>(alignment), 0, false);
}
// NOLINTEND(cert-dcl58-cpp)
#endif
