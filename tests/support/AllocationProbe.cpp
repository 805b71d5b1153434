/*
 * Serves the replaced operators with malloc and free, and logs their calls in a fixed buffer per
 * thread while a probe is active. The state belongs to the thread, not to the probe object, so a
 * probe has to be made, queried and destroyed on the same thread. Allocate counts requests and
 * fails the chosen one, Release logs what is freed, and the probe's methods reset or read what
 * these two left.
 */
#include "AllocationProbe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{

// A fixed bound, because a growing container would call operator new from inside operator new.
constexpr int kMaxEvents = 4096;

// Plain data, so that the thread-local object needs no dynamic initialisation and the
// replaced operators may use it at any time.
struct ProbeState
{
    bool active;
    bool overflowed;
    int failAt;
    int allocations;
    int eventCount;
    zavo::testing::AllocationEvent events[kMaxEvents];
};

thread_local ProbeState t_probe;

void Record(bool isAllocation, const void* address) noexcept
{
    if (t_probe.eventCount == kMaxEvents)
    {
        t_probe.overflowed = true;
        return;
    }
    t_probe.events[t_probe.eventCount++] = {isAllocation, address};
}

void* Allocate(std::size_t size)
{
    if (t_probe.active)
    {
        ++t_probe.allocations;
        // The count is raised first, so it starts at 1 and a failAt of 0 matches nothing. Equality
        // fails a single request; later ones succeed again.
        if (t_probe.allocations == t_probe.failAt)
        {
            throw std::bad_alloc();
        }
    }
    // malloc(0) may return null, which would pass for exhausted memory here.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr)
    {
        throw std::bad_alloc();
    }
    if (t_probe.active)
    {
        Record(true, memory);
    }
    return memory;
}

void Release(void* memory) noexcept
{
    if (memory != nullptr && t_probe.active)
    {
        Record(false, memory);
    }
    std::free(memory);
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void operator delete(void* memory) noexcept
{
    Release(memory);
}

void operator delete[](void* memory) noexcept
{
    Release(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept
{
    Release(memory);
}

void operator delete[](void* memory, std::size_t /*size*/) noexcept
{
    Release(memory);
}

namespace zavo::testing
{

AllocationProbe::AllocationProbe() noexcept
{
    Restart();
    t_probe.active = true;
}

AllocationProbe::~AllocationProbe()
{
    t_probe.active = false;
}

void AllocationProbe::FailNthAllocation(int n) noexcept
{
    // Turned into a position in the running count: after 5 allocations, n = 2 gives 7, so the
    // sixth succeeds and the seventh throws.
    t_probe.failAt = n == 0 ? 0 : t_probe.allocations + n;
}

int AllocationProbe::AllocationCount() const noexcept
{
    return t_probe.allocations;
}

int AllocationProbe::OutstandingCount() const
{
    const std::vector<AllocationEvent> events = Events();
    int outstanding = 0;
    for (auto event = events.begin(); event != events.end(); ++event)
    {
        if (!event->isAllocation)
        {
            continue;
        }
        // Searching only later events copes with reused addresses: allocate A, release A, allocate
        // A leaves 1 outstanding.
        const auto released =
            std::find_if(event + 1, events.end(),
                         [&](const AllocationEvent& later)
                         { return !later.isAllocation && later.address == event->address; });
        outstanding += released == events.end() ? 1 : 0;
    }
    return outstanding;
}

std::vector<AllocationEvent> AllocationProbe::Events() const
{
    // The copy itself allocates; it is kept out of the record.
    const bool wasActive = t_probe.active;
    t_probe.active = false;
    // An incomplete record would give wrong counts, so the program stops instead.
    if (t_probe.overflowed)
    {
        std::fputs("AllocationProbe: more events than it can record\n", stderr);
        std::abort();
    }
    std::vector<AllocationEvent> events(t_probe.events, t_probe.events + t_probe.eventCount);
    t_probe.active = wasActive;
    return events;
}

void AllocationProbe::Restart() noexcept
{
    t_probe.failAt = 0;
    t_probe.allocations = 0;
    t_probe.eventCount = 0;
    t_probe.overflowed = false;
}

} // namespace zavo::testing
