#pragma once

// What the debug-message manager's sink wait needs of the system's threads, one seam per
// system (ProcessThreads.cpp).

namespace zavo::detail
{

/// Holds off the calling thread's cancellation (pthread_cancel) for its lifetime, and puts
/// back the state it found; nothing where the system has no such cancellation.
class CancellationHeldOff
{
public:
    CancellationHeldOff() noexcept;
    ~CancellationHeldOff();
    CancellationHeldOff(const CancellationHeldOff&) = delete;
    CancellationHeldOff& operator=(const CancellationHeldOff&) = delete;

private:
    int m_previous = 0;
};

/// Returns whether the process is exiting and the system has already ended every other thread:
/// Windows ends them before it detaches the DLLs at process exit. Never on other systems,
/// where other threads run on while the process's static objects are destroyed.
bool OtherThreadsHaveEnded() noexcept;

} // namespace zavo::detail
