#include "zavo/DebugMessageMgr.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace zavo
{

namespace
{

/// One call into a sink, on the calling thread's stack while the call lasts, linked into the
/// list of calls under way, so that InstallSink can tell when none is left in the sink it
/// replaced.
struct SinkCall
{
    IDebugWarningSink* sink;
    std::thread::id thread;
    SinkCall* previous;
    SinkCall* next;
};

// Constant-initialised, and (where std::mutex is) destroyed by nothing, so that a warning
// reported while the process's static objects are made or destroyed still finds them. No
// condition variable, which is neither: only a replacement waits, rarely and briefly.
std::mutex g_mutex;
IDebugWarningSink* g_sink = nullptr; // guarded by g_mutex
SinkCall* g_calls = nullptr;         // guarded by g_mutex

/// Enters the installed sink's call list for its lifetime; null sink: the standard-error one,
/// which is never replaced away from under a call and needs no entry.
class EnteredSink
{
public:
    EnteredSink()
    {
        const std::lock_guard lock(g_mutex);
        m_call.sink = g_sink;
        if (m_call.sink != nullptr)
        {
            m_call.thread = std::this_thread::get_id();
            m_call.next = g_calls;
            if (g_calls != nullptr)
            {
                g_calls->previous = &m_call;
            }
            g_calls = &m_call;
        }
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
    }

    IDebugWarningSink* Sink() const noexcept { return m_call.sink; }

private:
    SinkCall m_call{nullptr, {}, nullptr, nullptr};
};

/// Whether a call is under way of `thread` (`ofThread`) or of another thread (not
/// `ofThread`), in `sink` when `sink` is not null. Under g_mutex.
bool CallUnderWay(const IDebugWarningSink* sink, std::thread::id thread, bool ofThread)
{
    for (const SinkCall* call = g_calls; call != nullptr; call = call->next)
    {
        if ((sink == nullptr || call->sink == sink) && (call->thread == thread) == ofThread)
        {
            return true;
        }
    }
    return false;
}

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
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock lock(g_mutex);
    IDebugWarningSink* const replaced = g_sink;
    g_sink = sink;
    // From inside a sink's callback this thread cannot wait for the others: one of them may
    // be inside a callback waiting for it in turn.
    if (replaced == nullptr || replaced == sink || CallUnderWay(nullptr, self, true))
    {
        return replaced;
    }
    // No new call can enter the replaced sink now; wait for those under way to leave it.
    while (CallUnderWay(replaced, self, false))
    {
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        lock.lock();
    }
    return replaced;
}

} // namespace zavo
