#include "ProcessThreads.h"

#include "Win32Api.h"

#if __has_include(<pthread.h>)
#include <pthread.h>
#define ZAVO_HAVE_PTHREAD_CANCEL 1
#else
#define ZAVO_HAVE_PTHREAD_CANCEL 0
#endif

namespace zavo::detail
{

CancellationHeldOff::CancellationHeldOff() noexcept
{
#if ZAVO_HAVE_PTHREAD_CANCEL
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &m_previous);
#endif
}

CancellationHeldOff::~CancellationHeldOff()
{
#if ZAVO_HAVE_PTHREAD_CANCEL
    int ignored = 0;
    pthread_setcancelstate(m_previous, &ignored);
#endif
}

bool OtherThreadsHaveEnded() noexcept
{
#if defined(_WIN32)
    // The loader's own answer to "is the process detaching its DLLs on exit?"; exported by
    // ntdll but declared by no SDK header, so looked up by name.
    using ShutdownInProgress = BOOLEAN(WINAPI*)();
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const FARPROC found =
        ntdll == nullptr ? nullptr : GetProcAddress(ntdll, "RtlDllShutdownInProgress");
    if (found == nullptr)
    {
        return false;
    }
    // Through void(*)(), which a function pointer may be cast to and from without a warning.
    const auto query = reinterpret_cast<ShutdownInProgress>(reinterpret_cast<void (*)()>(found));
    return query() != FALSE;
#else
    return false;
#endif
}

ThreadName CurrentThread() noexcept
{
#if defined(_WIN32)
    return GetCurrentThreadId();
#else
    return std::this_thread::get_id();
#endif
}

void RunAroundFork(void (*prepare)(), void (*parent)(), void (*child)()) noexcept
{
#if !defined(_WIN32)
    pthread_atfork(prepare, parent, child);
#else
    (void)prepare;
    (void)parent;
    (void)child;
#endif
}

} // namespace zavo::detail
