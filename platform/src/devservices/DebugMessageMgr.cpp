#include "zavo/DebugMessageMgr.h"

#include "ProcessThreads.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <new>
#include <utility>

namespace zavo
{

namespace
{

// The calls under way in installed sinks, in one list under one mutex: a replacement
// exchanges the sink under the mutex, so that the calls in the replaced sink then are exactly
// those in the list with that sink and a number no higher than the last one given, and waits
// until none of them is left. Everything here is constant-initialised and destroyed by
// nothing, so that a warning reported while the process's static objects are made or
// destroyed still finds it (only the fork handlers are registered at load); nothing is kept
// per thread.

/// One call into an installed sink, on its thread's stack while it lasts.
struct Call
{
    IDebugWarningSink* sink;
    std::uint64_t number;
    detail::ThreadName thread;
    Call* previous;
    Call* next;
};

std::mutex g_mutex;
IDebugWarningSink* g_sink = nullptr;   // guarded by g_mutex; null: the standard-error sink
Call* g_calls = nullptr;               // guarded by g_mutex
std::uint64_t g_callsEntered = 0;      // guarded by g_mutex
std::size_t g_replacementsWaiting = 0; // guarded by g_mutex

/// Where replacements wait for calls to leave: made by the first that waits, never destroyed,
/// and forgotten in a fork child, where the parent's waiters do not exist.
alignas(std::condition_variable) unsigned char g_callLeftStorage[sizeof(std::condition_variable)];
std::condition_variable* g_callLeft = nullptr; // guarded by g_mutex

/// Enters the installed sink for its lifetime; null sink: the standard-error one, which no
/// replacement waits for.
class EnteredSink
{
public:
    EnteredSink()
    {
        const std::lock_guard lock(g_mutex);
        m_call.sink = g_sink;
        if (m_call.sink == nullptr)
        {
            return;
        }
        m_call.number = ++g_callsEntered;
        m_call.thread = detail::CurrentThread();
        m_call.next = g_calls;
        if (g_calls != nullptr)
        {
            g_calls->previous = &m_call;
        }
        g_calls = &m_call;
    }
    EnteredSink(const EnteredSink&) = delete;
    EnteredSink& operator=(const EnteredSink&) = delete;
    ~EnteredSink()
    {
        if (m_call.sink == nullptr)
        {
            return;
        }
        const std::lock_guard lock(g_mutex);
        (m_call.previous != nullptr ? m_call.previous->next : g_calls) = m_call.next;
        if (m_call.next != nullptr)
        {
            m_call.next->previous = m_call.previous;
        }
        if (g_replacementsWaiting != 0)
        {
            g_callLeft->notify_all();
        }
    }

    IDebugWarningSink* Sink() const noexcept { return m_call.sink; }

private:
    Call m_call{};
};

/// Returns whether the calling thread is inside a sink. Under g_mutex.
bool CallingThreadIsInsideASink() noexcept
{
    const detail::ThreadName self = detail::CurrentThread();
    for (const Call* call = g_calls; call != nullptr; call = call->next)
    {
        if (call->thread == self)
        {
            return true;
        }
    }
    return false;
}

/// Returns whether a call into `sink` numbered `last` or lower is under way. Under g_mutex.
bool CallUnderWay(const IDebugWarningSink* sink, std::uint64_t last) noexcept
{
    for (const Call* call = g_calls; call != nullptr; call = call->next)
    {
        if (call->sink == sink && call->number <= last)
        {
            return true;
        }
    }
    return false;
}

void LockBeforeFork()
{
    g_mutex.lock();
}

void UnlockInParent()
{
    g_mutex.unlock();
}

/// Only the forking thread lives in the child: the calls and the waits of the others are
/// forgotten, so that a replacement there waits for none of them.
void ForgetOtherThreadsInChild()
{
    const detail::ThreadName self = detail::CurrentThread();
    Call* kept = nullptr;
    for (Call* call = g_calls; call != nullptr; call = call->next)
    {
        if (call->thread == self)
        {
            call->previous = kept;
            (kept != nullptr ? kept->next : g_calls) = call;
            kept = call;
        }
    }
    (kept != nullptr ? kept->next : g_calls) = nullptr;
    g_replacementsWaiting = 0;
    g_callLeft = nullptr;
    g_mutex.unlock();
}

[[maybe_unused]] const bool g_forkHandled =
    (detail::RunAroundFork(&LockBeforeFork, &UnlockInParent, &ForgetOtherThreadsInChild), true);

void WriteToStandardError(const DebugWarning& warning)
{
    std::fputs((DebugWarningLine(warning) + "\n").c_str(), stderr);
}

} // namespace

const DebugMessageMgr* DebugMessageMgr::GetDebugMessageMgr() noexcept
{
    static const DebugMessageMgr manager;
    return &manager;
}

void DebugMessageMgr::ShowDebugWarn(const std::string& file, int line, const std::string& function,
                                    const std::wstring& message, const std::wstring& author,
                                    const std::wstring& date) const
{
    const DebugWarning warning{file, line, function, message, author, date};
    const EnteredSink entered;
    if (IDebugWarningSink* sink = entered.Sink())
    {
        sink->OnDebugWarning(warning);
    }
    else
    {
        WriteToStandardError(warning);
    }
}

IDebugWarningSink* DebugMessageMgr::InstallSink(IDebugWarningSink* sink) noexcept
{
    if (detail::OtherThreadsHaveEnded())
    {
        // No other thread is left to race with, and the mutex may still be held by one that
        // the system ended.
        return std::exchange(g_sink, sink);
    }
    std::unique_lock lock(g_mutex);
    IDebugWarningSink* const replaced = std::exchange(g_sink, sink);
    // From inside a sink's callback this thread cannot wait for the others: one of them may
    // be inside a callback waiting for it in turn.
    if (replaced == sink || CallingThreadIsInsideASink())
    {
        return replaced;
    }
    const std::uint64_t last = g_callsEntered;
    // The wait is a cancellation point, and a cancellation unwinding out of this noexcept
    // function would end the process.
    const detail::CancellationHeldOff cancellationHeldOff;
    if (g_callLeft == nullptr)
    {
        g_callLeft = ::new (static_cast<void*>(g_callLeftStorage)) std::condition_variable;
    }
    ++g_replacementsWaiting;
    g_callLeft->wait(lock, [replaced, last] { return !CallUnderWay(replaced, last); });
    --g_replacementsWaiting;
    return replaced;
}

} // namespace zavo
