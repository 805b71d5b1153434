/*
 * Copy assignment takes nothing from its source: it only adds one to an atomic count shared by all
 * objects, which CopyAssignmentCount reads.
 */
#include "zavo/WeakReferenceable.h"

#include <atomic>

namespace zavo
{

namespace
{
std::atomic<std::uint64_t> g_copyAssignments{0};
} // namespace

WeakReferenceable& WeakReferenceable::operator=(const WeakReferenceable& /*other*/)
{
    g_copyAssignments.fetch_add(1, std::memory_order_relaxed);
    return *this;
}

std::uint64_t WeakReferenceable::CopyAssignmentCount() noexcept
{
    return g_copyAssignments.load(std::memory_order_relaxed);
}

} // namespace zavo
