/*
 * Keeps one registered component in an atomic pointer and never deletes it. Register swaps in a
 * new one and hands back the one it replaced, or null.
 */
#include "zavo/ICollaborationCacheComponent.h"

#include <atomic>

namespace zavo
{

namespace
{
std::atomic<ICollaborationCacheComponent*> g_registered{nullptr};
} // namespace

ICollaborationCacheComponent::ICollaborationCacheComponent() noexcept = default;

ICollaborationCacheComponent*
ICollaborationCacheComponent::Register(ICollaborationCacheComponent* component) noexcept
{
    // Release lets a thread that reads the pointer through GetRegistered see the component's
    // earlier writes.
    return g_registered.exchange(component, std::memory_order_acq_rel);
}

void ICollaborationCacheComponent::Unregister() noexcept
{
    g_registered.store(nullptr, std::memory_order_release);
}

ICollaborationCacheComponent* ICollaborationCacheComponent::GetRegistered() noexcept
{
    return g_registered.load(std::memory_order_acquire);
}

} // namespace zavo
