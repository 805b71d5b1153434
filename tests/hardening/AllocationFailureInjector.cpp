#include "AllocationFailureInjector.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>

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

// Each block starts with a header just before the caller's address: what malloc returned
// and the size asked for. The header keeps every form of new and delete on one scheme.
struct BlockHeader
{
    void* raw;
    std::size_t size;
};
constexpr std::size_t kHeaderSpace = alignof(std::max_align_t) > sizeof(BlockHeader)
                                         ? alignof(std::max_align_t)
                                         : sizeof(BlockHeader);

void* TryAllocate(std::size_t size, std::size_t alignment) noexcept
{
    alignment = alignment < alignof(std::max_align_t) ? alignof(std::max_align_t) : alignment;
    void* raw = std::malloc(size + kHeaderSpace + alignment);
    if (raw == nullptr)
    {
        return nullptr;
    }
    char* user = static_cast<char*>(raw) + kHeaderSpace;
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(user) % alignment;
    if (misalignment != 0)
    {
        user += alignment - misalignment;
    }
    const BlockHeader header{raw, size};
    std::memcpy(user - sizeof(BlockHeader), &header, sizeof header);
    g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
    g_liveBytes.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
    return user;
}

void Release(void* pointer) noexcept
{
    if (pointer == nullptr)
    {
        return;
    }
    BlockHeader header{};
    std::memcpy(&header, static_cast<char*>(pointer) - sizeof(BlockHeader), sizeof header);
    g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    g_liveBytes.fetch_sub(static_cast<std::int64_t>(header.size), std::memory_order_relaxed);
    std::free(header.raw);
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
void operator delete(void* pointer, std::align_val_t /*alignment*/) noexcept
{
    zavo::hardening::Release(pointer);
}
void operator delete[](void* pointer, std::align_val_t /*alignment*/) noexcept
{
    zavo::hardening::Release(pointer);
}
void operator delete(void* pointer, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept
{
    zavo::hardening::Release(pointer);
}
void operator delete[](void* pointer, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept
{
    zavo::hardening::Release(pointer);
}
void operator delete(void* pointer, const std::nothrow_t& /*tag*/) noexcept
{
    zavo::hardening::Release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t& /*tag*/) noexcept
{
    zavo::hardening::Release(pointer);
}
void operator delete(void* pointer, std::align_val_t /*alignment*/,
                     const std::nothrow_t& /*tag*/) noexcept
{
    zavo::hardening::Release(pointer);
}
void operator delete[](void* pointer, std::align_val_t /*alignment*/,
                       const std::nothrow_t& /*tag*/) noexcept
{
    zavo::hardening::Release(pointer);
}
// NOLINTEND(cert-dcl58-cpp)
