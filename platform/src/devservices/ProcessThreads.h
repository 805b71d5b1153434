#pragma once

// What the debug-message manager needs of the system's threads (its sink wait, the names of
// the threads inside sinks, fork), one seam per system (ProcessThreads.cpp).

#if defined(_WIN32)
#include <cstdint>
#else
#include <thread>
#endif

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

/// Names a thread among the process's live threads. On Windows the system's thread id: a
/// std::thread::id of a thread that the thread library did not start would make it keep a
/// record of that thread, given back only if the library is still loaded when the thread ends.
#if defined(_WIN32)
using ThreadName = std::uint32_t;
#else
using ThreadName = std::thread::id;
#endif

/// The calling thread's name.
ThreadName CurrentThread() noexcept;

/// Has `prepare` run before each fork() of the process, and `parent` and `child` after it in
/// the parent and in the child; nothing where the system has no fork(). Called once, at load.
void RunAroundFork(void (*prepare)(), void (*parent)(), void (*child)()) noexcept;

} // namespace zavo::detail
