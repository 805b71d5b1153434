#pragma once

// The one operating-system difference of the text registry: its mutual-exclusion lock.

#include "Win32Api.h"

#if !defined(_WIN32)
#include <mutex>
#endif

namespace zavo::detail
{

/// A non-recursive lock with the names std::lock_guard expects. Constant-initialised and
/// trivially destroyed (a slim reader/writer lock on Windows, which needs neither
/// initialising nor deleting; a std::mutex elsewhere, where the C library allows it), so it
/// is usable before any dynamic initialisation of the module and after its teardown, and
/// leaves nothing behind when the module is unloaded.
class RegistryLock
{
public:
    constexpr RegistryLock() noexcept = default;

#if defined(_WIN32)
    void lock() noexcept
    {
        AcquireSRWLockExclusive(&m_lock);
    }
    void unlock() noexcept
    {
        ReleaseSRWLockExclusive(&m_lock);
    }
#else
    void lock()
    {
        m_mutex.lock();
    }
    void unlock() noexcept
    {
        m_mutex.unlock();
    }
#endif

    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

private:
#if defined(_WIN32)
    SRWLOCK m_lock = SRWLOCK_INIT;
#else
    std::mutex m_mutex;
#endif
};

} // namespace zavo::detail
