/*
 * Warnings arriving on several threads are gathered into a vector under a mutex, or merely counted
 * in an atomic. Readers get copies made under the lock, so they can inspect them while reporting
 * goes on.
 */
#include "WarningSinks.h"

namespace zavo::testing
{

void WarningCapture::OnDebugWarning(const DebugWarning& warning)
{
    const std::lock_guard lock(m_mutex);
    m_warnings.push_back(warning);
}

std::vector<DebugWarning> WarningCapture::Warnings() const
{
    const std::lock_guard lock(m_mutex);
    return m_warnings;
}

std::vector<std::wstring> WarningCapture::Messages() const
{
    std::vector<std::wstring> messages;
    for (const DebugWarning& warning : Warnings())
    {
        messages.push_back(warning.message);
    }
    return messages;
}

std::vector<DebugWarning> WarningCapture::Take()
{
    // Copying out and clearing under one lock loses no warning that arrives between the two.
    std::vector<DebugWarning> taken;
    const std::lock_guard lock(m_mutex);
    taken.swap(m_warnings);
    return taken;
}

void WarningCapture::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_warnings.clear();
}

void WarningCounter::OnDebugWarning(const DebugWarning& /*warning*/)
{
    m_count.fetch_add(1, std::memory_order_relaxed);
}

} // namespace zavo::testing
