// Replaces the global operator new and delete of the benchmark program. The module and the
// platform libraries are shared objects linked against the shared libstdc++, so their
// containers' allocations resolve to these definitions as well.
#include "AllocationCounter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace zavo::bench
{
namespace
{

// Per thread, so that counting needs no atomics and other threads' allocations (the
// benchmark library's, or those of a multi-threaded case) never enter a tally.
thread_local bool t_counting = false;
thread_local AllocationTally t_tally;

std::int64_t HeapBytesOf(void* block) noexcept
{
    return static_cast<std::int64_t>(malloc_usable_size(block) + sizeof(std::size_t));
}

void* Allocate(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
    {
        throw std::bad_alloc();
    }
    if (t_counting)
    {
        ++t_tally.allocations;
        t_tally.requestedBytes += static_cast<std::int64_t>(size);
        t_tally.heapBytes += HeapBytesOf(block);
    }
    return block;
}

void Free(void* block, std::size_t size, bool sized) noexcept
{
    if (block == nullptr)
    {
        return;
    }
    if (t_counting)
    {
        ++t_tally.frees;
        t_tally.freedHeapBytes += HeapBytesOf(block);
        if (sized)
        {
            t_tally.freedRequestedBytes += static_cast<std::int64_t>(size);
        }
        else
        {
            ++t_tally.unsizedFrees;
        }
    }
    std::free(block);
}

} // namespace

AllocationCount::AllocationCount()
{
    t_tally = AllocationTally{};
    t_counting = true;
}

AllocationCount::~AllocationCount()
{
    t_counting = false;
}

const AllocationTally& AllocationCount::Stop()
{
    t_counting = false;
    return t_tally;
}

const AllocationTally& AllocationCount::Tally() const
{
    return t_tally;
}

} // namespace zavo::bench

// The array, nothrow and aligned forms of libstdc++ forward to these or use malloc and free
// themselves, so these three are all the replacement needs.
void* operator new(std::size_t size)
{
    return zavo::bench::Allocate(size);
}

void operator delete(void* block) noexcept
{
    zavo::bench::Free(block, 0, false);
}

void operator delete(void* block, std::size_t size) noexcept
{
    zavo::bench::Free(block, size, true);
}
