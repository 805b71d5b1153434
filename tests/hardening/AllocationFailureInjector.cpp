#include "AllocationFailureInjector.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>

// malloc_usable_size and posix_memalign, or _msize on Windows.
#include <malloc.h>
#include <stdlib.h>

namespace zavo::hardening
{

namespace
{

struct ThreadInjection
{
    bool active = false;
    bool failed = false;
    std::uint64_t allocations = 0;
    std::uint64_t failingAllocation = 0;
};

// Trivial and constant-initialised, so reaching it from operator new allocates nothing.
constinit thread_local ThreadInjection t_injection{};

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
    void* raw = nullptr;
    std::memcpy(&raw, static_cast<char*>(block) - sizeof raw, sizeof raw);
    return raw;
}
#endif

std::size_t BlockBytes(void* block, std::size_t alignment) noexcept
{
#if defined(_WIN32)
    return _msize(alignment == 0 ? block : RawBlockOf(block));
#else
    static_cast<void>(alignment);
    return malloc_usable_size(block);
#endif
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
        if (void* raw = std::malloc(size + alignment + sizeof raw))
        {
            char* start = static_cast<char*>(raw) + sizeof raw;
            block = start +
                    (alignment - reinterpret_cast<std::uintptr_t>(start) % alignment) % alignment;
            std::memcpy(static_cast<char*>(block) - sizeof raw, &raw, sizeof raw);
        }
#else
        if (posix_memalign(&block, alignment < sizeof(void*) ? sizeof(void*) : alignment, size) !=
            0)
        {
            block = nullptr;
        }
#endif
    }
    if (block != nullptr)
    {
        g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
        g_liveBytes.fetch_add(static_cast<std::int64_t>(BlockBytes(block, alignment)),
                              std::memory_order_relaxed);
    }
    return block;
}

void Release(void* block, std::size_t alignment = 0) noexcept
{
    if (block == nullptr)
    {
        return;
    }
    g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    g_liveBytes.fetch_sub(static_cast<std::int64_t>(BlockBytes(block, alignment)),
                          std::memory_order_relaxed);
#if defined(_WIN32)
    if (alignment != 0)
    {
        block = RawBlockOf(block);
    }
#endif
    std::free(block);
}

void* Allocate(std::size_t size, std::size_t alignment)
{
    if (t_injection.active)
    {
        ++t_injection.allocations;
        if (t_injection.allocations == t_injection.failingAllocation)
        {
            t_injection.failed = true;
            throw InjectedAllocationFailure(t_injection.allocations);
        }
    }
    for (;;)
    {
        if (void* pointer = TryAllocate(size == 0 ? 1 : size, alignment))
        {
            return pointer;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
        {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept
{
    try
    {
        return Allocate(size, alignment);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

} // namespace

HeapTotals CurrentHeapTotals() noexcept
{
    return {g_liveBlocks.load(std::memory_order_relaxed),
            g_liveBytes.load(std::memory_order_relaxed)};
}

AllocationFailureScope::AllocationFailureScope(std::uint64_t failingAllocation) noexcept
{
    t_injection = ThreadInjection{true, false, 0, failingAllocation};
}

AllocationFailureScope::~AllocationFailureScope()
{
    t_injection.active = false;
}

std::uint64_t AllocationFailureScope::Allocations() const noexcept
{
    return t_injection.allocations;
}

bool AllocationFailureScope::Failed() const noexcept
{
    return t_injection.failed;
}

} // namespace zavo::hardening

// The replaceable global allocation functions, every form, all on the scheme above.
// NOLINTBEGIN(cert-dcl58-cpp)
void* operator new(std::size_t size)
{
    return zavo::hardening::Allocate(size, 0);
}
void* operator new[](std::size_t size)
{
    return zavo::hardening::Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return zavo::hardening::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return zavo::hardening::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    return zavo::hardening::AllocateOrNull(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    return zavo::hardening::AllocateOrNull(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment,
                   const std::nothrow_t& /*tag*/) noexcept
{
    return zavo::hardening::AllocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t& /*tag*/) noexcept
{
    return zavo::hardening::AllocateOrNull(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* pointer) noexcept
{
    zavo::hardening::Release(pointer);
}
void operator delete[](void* pointer) noexcept
{
    zavo::hardening::Release(pointer);
}
void operator delete(void* pointer, std::size_t /*size*/) noexcept
{
    zavo::hardening::Release(pointer);
}
void operator delete[](void* pointer, std::size_t /*size*/) noexcept
{
    zavo::hardening::Release(pointer);
}
void operator delete(void* pointer, std::align_val_t alignment) noexcept
{
    zavo::hardening::Release(pointer, static_cast<std::size_t>(alignment));
}
void operator delete[](void* pointer, std::align_val_t alignment) noexcept
{
    zavo::hardening::Release(pointer, static_cast<std::size_t>(alignment));
}
void operator delete(void* pointer, std::size_t /*size*/, std::align_val_t alignment) noexcept
{
    zavo::hardening::Release(pointer, static_cast<std::size_t>(alignment));
}
void operator delete[](void* pointer, std::size_t /*size*/, std::align_val_t alignment) noexcept
{
    zavo::hardening::Release(pointer, static_cast<std::size_t>(alignment));
}
void operator delete(void* pointer, const std::nothrow_t& /*tag*/) noexcept
{
    zavo::hardening::Release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t& /*tag*/) noexcept
{
    zavo::hardening::Release(pointer);
}
void operator delete(void* pointer, std::align_val_t alignment,
                     const std::nothrow_t& /*tag*/) noexcept
{
    zavo::hardening::Release(pointer, static_cast<std::size_t>(alignment));
}
void operator delete[](void* pointer, std::align_val_t alignment,
                       const std::nothrow_t& /*tag*/) noexcept
{
    zavo::hardening::Release(pointer, static_cast<std::size_t>(alignment));
}
// NOLINTEND(cert-dcl58-cpp)
