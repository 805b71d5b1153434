#pragma once

// The one operating-system difference of the text registry: its mutual-exclusion lock.

#include "Win32Api.h"

#if !defined(_WIN32)
#include <mutex>
#endif

namespace zavo::detail
{

/// A non-recursive lock with the names std::lock_guard expects. On Windows a critical
/// section, initialised when the object is built and deleted when it is destroyed.
class RegistryLock
{
public:
#if defined(_WIN32)
    RegistryLock() noexcept
    {
        InitializeCriticalSection(&m_section);
    }
    ~RegistryLock()
    {
        DeleteCriticalSection(&m_section);
    }

    void lock() noexcept
    {
        EnterCriticalSection(&m_section);
    }
    void unlock() noexcept
    {
        LeaveCriticalSection(&m_section);
    }
#else
    // Constant-initialised and trivially destroyed where the C library allows it, so it is
    // usable before any dynamic initialisation of the module runs.
    constexpr RegistryLock() noexcept = default;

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
    CRITICAL_SECTION m_section{};
#else
    std::mutex m_mutex;
#endif
};

} // namespace zavo::detail
