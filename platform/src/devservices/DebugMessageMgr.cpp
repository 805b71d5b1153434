#include "zavo/DebugMessageMgr.h"

#include "ProcessThreads.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

namespace zavo
{

namespace
{

// Who is inside which sink, so that InstallSink can tell when the calls under way in the sink
// it replaced have left it. Each thread that warns writes only a record of its own (a slot
// per sink it is inside at once), which no other thread writes, so that warnings from many
// threads share no cache line; a replacing thread reads every record. A thread beyond the
// records, or inside more sinks at once than its record holds, goes through one list under a
// mutex instead. All of it is constant-initialised and destroyed by nothing, so that a
// warning reported while the process's static objects are made or destroyed still finds it.

/// One sink a thread is inside, with its calls in it nested `depth` deep.
struct InsideSink
{
    std::atomic<IDebugWarningSink*> sink{nullptr};
    /// Which entry of its thread into a sink this is: tells a replacing thread that the call
    /// it saw has left, even when the slot holds the same sink again.
    std::atomic<std::uint64_t> entry{0};
    std::size_t depth = 0; // its thread's only
};

constexpr std::size_t kSinksPerThread = 4;
constexpr std::size_t kRecords = 256;

/// The sinks one thread is inside; on a cache line of its own.
struct alignas(64) ThreadRecord
{
    std::atomic<bool> taken{false};
    std::uint64_t entries = 0; // its thread's only
    std::array<InsideSink, kSinksPerThread> inside{};
};

std::array<ThreadRecord, kRecords> g_records{};
/// Records ever taken: those a replacing thread reads.
std::atomic<std::size_t> g_recordsInUse{0};

std::atomic<IDebugWarningSink*> g_sink{nullptr};

/// One call into a sink that no thread record holds, on its thread's stack while it lasts.
struct SharedCall
{
    IDebugWarningSink* sink;
    std::uint64_t number;
    SharedCall* previous;
    SharedCall* next;
};

std::mutex g_mutex;
SharedCall* g_sharedCalls = nullptr;    // guarded by g_mutex
std::uint64_t g_sharedCallsEntered = 0; // guarded by g_mutex

/// The calling thread's record, taken at its first call into a sink; null: none was free,
/// or the thread's record has been given back as the thread ends.
thread_local ThreadRecord* t_record = nullptr;
thread_local bool t_recordTried = false;
/// The calls into sinks under way on this thread, at every nesting level.
thread_local std::size_t t_callsInside = 0;

/// Gives the thread's record back when the thread ends.
class RecordReturn
{
public:
    RecordReturn() = default;
    RecordReturn(const RecordReturn&) = delete;
    RecordReturn& operator=(const RecordReturn&) = delete;
    ~RecordReturn()
    {
        if (t_record != nullptr)
        {
            t_record->taken.store(false, std::memory_order_release);
            t_record = nullptr;
        }
    }
    void Arm() noexcept {}
};

thread_local RecordReturn t_recordReturn;

ThreadRecord* ThreadsRecord() noexcept
{
    if (!t_recordTried)
    {
        t_recordTried = true;
        for (ThreadRecord& record : g_records)
        {
            bool expected = false;
            if (record.taken.compare_exchange_strong(expected, true, std::memory_order_acquire))
            {
                // Read up to the last record ever taken.
                const auto index = static_cast<std::size_t>(&record - g_records.data());
                std::size_t inUse = g_recordsInUse.load();
                while (inUse <= index && !g_recordsInUse.compare_exchange_weak(inUse, index + 1))
                {
                }
                t_record = &record;
                t_recordReturn.Arm();
                break;
            }
        }
    }
    return t_record;
}

/// Enters the installed sink for its lifetime: the sink is installed when the entry is
/// visible to a replacing thread, which then waits for it; null sink: the standard-error
/// one, which is never replaced away from under a call and needs no entry.
class EnteredSink
{
public:
    EnteredSink()
    {
        for (;;)
        {
            m_sink = g_sink.load();
            if (m_sink == nullptr)
            {
                return;
            }
            Enter();
            // A replacing thread exchanges the sink, then reads the entries; this thread
            // writes its entry, then reads the sink: one of the two sees the other.
            if (g_sink.load() == m_sink)
            {
                ++t_callsInside;
                return;
            }
            Leave();
        }
    }
    EnteredSink(const EnteredSink&) = delete;
    EnteredSink& operator=(const EnteredSink&) = delete;
    ~EnteredSink()
    {
        if (m_sink != nullptr)
        {
            --t_callsInside;
            Leave();
        }
    }

    IDebugWarningSink* Sink() const noexcept { return m_sink; }

private:
    void Enter()
    {
        if (ThreadRecord* record = ThreadsRecord())
        {
            InsideSink* free = nullptr;
            for (InsideSink& inside : record->inside)
            {
                if (inside.depth != 0 && inside.sink.load(std::memory_order_relaxed) == m_sink)
                {
                    ++inside.depth;
                    m_inside = &inside;
                    return;
                }
                if (inside.depth == 0 && free == nullptr)
                {
                    free = &inside;
                }
            }
            if (free != nullptr)
            {
                free->entry.store(++record->entries);
                free->sink.store(m_sink);
                free->depth = 1;
                m_inside = free;
                return;
            }
        }
        const std::lock_guard lock(g_mutex);
        m_shared = SharedCall{m_sink, ++g_sharedCallsEntered, nullptr, g_sharedCalls};
        if (g_sharedCalls != nullptr)
        {
            g_sharedCalls->previous = &m_shared;
        }
        g_sharedCalls = &m_shared;
    }

    void Leave()
    {
        if (m_inside != nullptr)
        {
            if (--m_inside->depth == 0)
            {
                m_inside->sink.store(nullptr, std::memory_order_release);
            }
            m_inside = nullptr;
            return;
        }
        const std::lock_guard lock(g_mutex);
        (m_shared.previous != nullptr ? m_shared.previous->next : g_sharedCalls) = m_shared.next;
        if (m_shared.next != nullptr)
        {
            m_shared.next->previous = m_shared.previous;
        }
    }

    IDebugWarningSink* m_sink = nullptr;
    InsideSink* m_inside = nullptr;
    SharedCall m_shared{nullptr, 0, nullptr, nullptr};
};

/// Returns whether a call into `sink` numbered `number` or lower is in the shared list. Under
/// g_mutex.
bool SharedCallUnderWay(const IDebugWarningSink* sink, std::uint64_t number) noexcept
{
    for (const SharedCall* call = g_sharedCalls; call != nullptr; call = call->next)
    {
        if (call->sink == sink && call->number <= number)
        {
            return true;
        }
    }
    return false;
}

/// Waits until the calls into `replaced` under way on other threads when it was replaced
/// have left it; calls that enter it later (another thread put it back) are not waited for.
void WaitForCallsInside(const IDebugWarningSink* replaced) noexcept
{
    if (detail::OtherThreadsHaveEnded())
    {
        return;
    }
    // sleep_for is a cancellation point, and a cancellation unwinding out of this noexcept
    // wait would end the process.
    const detail::CancellationHeldOff cancellationHeldOff;
    struct Seen
    {
        const InsideSink* inside;
        std::uint64_t entry;
    };
    std::array<Seen, kRecords * kSinksPerThread> seen{};
    std::size_t seenCount = 0;
    const std::size_t records = g_recordsInUse.load();
    for (std::size_t index = 0; index < records; ++index)
    {
        if (&g_records[index] == t_record)
        {
            continue; // the calling thread's own calls are never waited for
        }
        for (const InsideSink& inside : g_records[index].inside)
        {
            if (inside.sink.load() == replaced)
            {
                seen[seenCount++] = Seen{&inside, inside.entry.load()};
            }
        }
    }
    std::uint64_t sharedEntered = 0;
    {
        const std::lock_guard lock(g_mutex);
        sharedEntered = g_sharedCallsEntered;
    }
    std::size_t waitingFor = 0;
    for (;;)
    {
        while (waitingFor < seenCount &&
               (seen[waitingFor].inside->sink.load() != replaced ||
                seen[waitingFor].inside->entry.load() != seen[waitingFor].entry))
        {
            ++waitingFor;
        }
        bool sharedUnderWay = false;
        if (waitingFor == seenCount)
        {
            const std::lock_guard lock(g_mutex);
            sharedUnderWay = SharedCallUnderWay(replaced, sharedEntered);
        }
        if ((waitingFor == seenCount && !sharedUnderWay) || detail::OtherThreadsHaveEnded())
        {
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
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
    IDebugWarningSink* const replaced = g_sink.exchange(sink);
    // From inside a sink's callback this thread cannot wait for the others: one of them may
    // be inside a callback waiting for it in turn.
    if (replaced == nullptr || replaced == sink || t_callsInside != 0)
    {
        return replaced;
    }
    WaitForCallsInside(replaced);
    return replaced;
}

} // namespace zavo
