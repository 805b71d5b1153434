// What safety under re-entry costs. A batch Set given the cache's own table walks a copy of
// it: beside it, the same batch given an equal table of its own, which walks the argument
// itself. A warning reported to an installed sink is counted in and out of the sink, so that
// the sink may be replaced while other threads use it: beside it, the bare work of building
// the warning and calling the sink, from one thread and from 4 and 16 at once; and 12 threads
// warning while 300 other live threads have warned, beside the same 12 threads alone, which
// shows whether the cost depends on how many threads the process has or has had.

#include "Suite.h"

#include "zavo/DebugMessageMgr.h"

#include <atomic>
#include <cstdint>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zavo::bench
{
namespace
{

constexpr int kWarningsPerBlock = 1000;

PairedCase SetOfOwnTable(Workload& workload)
{
    CacheTables<IElementOwnerManager>& tables = workload.Owners();
    IElementOwnerManager& cache = Opaque(*tables.module);
    const ElementMap<long long>& equal = workload.OwnerMap();
    // Neither run changes the table: every entry is set to the value it has.
    return {static_cast<double>(workload.Size()),
            {{run::kModule,
              [&cache]
              {
                  return TimeOnce(
                      NoPreparation, [&cache](Nothing) { cache.Set(cache.GetAll()); }, NoCleanUp);
              }},
             {"equal_table", [&cache, &equal]
              {
                  return TimeOnce(
                      NoPreparation, [&cache, &equal](Nothing) { cache.Set(equal); }, NoCleanUp);
              }}}};
}

/// Counts what it receives; installed nowhere: the bare run calls it itself.
class CountingSink final : public IDebugWarningSink
{
public:
    void OnDebugWarning(const DebugWarning& /*warning*/) override
    {
        m_count.fetch_add(1, std::memory_order_relaxed);
    }

private:
    std::atomic<std::int64_t> m_count{0};
};

struct WarningTexts
{
    std::string file = "ZavoSdk/Cache/CollaborationCache/ElementOwnerManager.cpp";
    int line = 42;
    std::string function = "zavo::ElementOwnerManager::Get";
    std::wstring message = L"elementId不合法";
    std::wstring author = L"cache-core";
    std::wstring date = L"2024-01-01";
};

const WarningTexts& Texts()
{
    static const WarningTexts texts;
    return texts;
}

void ReportOneWarning(const DebugMessageMgr& manager)
{
    const WarningTexts& texts = Texts();
    manager.ShowDebugWarn(texts.file, texts.line, texts.function, texts.message, texts.author,
                          texts.date);
}

/// Runs `once` kWarningsPerBlock times on each of `threads` threads at once; the threads are
/// started and joined inside the call.
template <class Once> void OnThreadsAtOnce(int threads, Once once)
{
    auto many = [once]
    {
        for (int index = 0; index < kWarningsPerBlock; ++index)
        {
            once();
        }
    };
    if (threads == 1)
    {
        many();
        return;
    }
    std::vector<std::thread> running;
    running.reserve(static_cast<std::size_t>(threads));
    for (int thread = 0; thread < threads; ++thread)
    {
        running.emplace_back(many);
    }
    for (std::thread& finished : running)
    {
        finished.join();
    }
}

/// Reports kWarningsPerBlock warnings on each of `threads` threads at once, to the sink
/// installed (the module's run) and to a sink called directly (the bare run); the threads
/// are started and joined inside the timed block, in both runs alike.
void RegisterWarningCase(const char* name, int threads)
{
    benchmark::RegisterBenchmark(
        name,
        [threads](benchmark::State& state)
        {
            static CountingSink bareSink;
            static std::atomic<IDebugWarningSink*> bareSlot{&bareSink};
            const DebugMessageMgr& manager = Opaque(*DebugMessageMgr::GetDebugMessageMgr());
            auto timed = [threads](auto once)
            {
                return [threads, once]
                {
                    return TimeOnce(
                        NoPreparation, [threads, once](Nothing) { OnThreadsAtOnce(threads, once); },
                        NoCleanUp);
                };
            };
            RunPaired(state, static_cast<double>(threads) * kWarningsPerBlock,
                      {{run::kModule, timed([&manager] { ReportOneWarning(manager); }), 1.0},
                       {run::kBare,
                        timed(
                            []
                            {
                                const WarningTexts& texts = Texts();
                                const DebugWarning warning{texts.file,     texts.line,
                                                           texts.function, texts.message,
                                                           texts.author,   texts.date};
                                bareSlot.load(std::memory_order_acquire)->OnDebugWarning(warning);
                            })}});
        })
        ->UseManualTime()
        ->Unit(benchmark::kNanosecond);
}

constexpr int kLiveThreads = 300;
constexpr int kThreadsAfterThem = 12;

/// Threads that have each reported one warning and stay alive, parked, until destroyed. They
/// warn into a sink of their own, so that the program's count of warnings sees only the
/// timed ones.
class ParkedThreads
{
public:
    explicit ParkedThreads(const DebugMessageMgr& manager) : m_warned(kLiveThreads)
    {
        CountingSink sink;
        IDebugWarningSink* const previous = DebugMessageMgr::InstallSink(&sink);
        m_threads.reserve(kLiveThreads);
        for (int thread = 0; thread < kLiveThreads; ++thread)
        {
            m_threads.emplace_back(
                [this, &manager]
                {
                    ReportOneWarning(manager);
                    m_warned.count_down();
                    m_release.wait();
                });
        }
        m_warned.wait();
        DebugMessageMgr::InstallSink(previous);
    }
    ParkedThreads(const ParkedThreads&) = delete;
    ParkedThreads& operator=(const ParkedThreads&) = delete;
    ~ParkedThreads()
    {
        m_release.count_down();
        for (std::thread& thread : m_threads)
        {
            thread.join();
        }
    }

private:
    std::latch m_warned;
    std::latch m_release{1};
    std::vector<std::thread> m_threads;
};

/// 12 threads reporting warnings while 300 other live threads have warned (the module's run),
/// beside the same 12 threads alone ("alone"): the parked threads are made before the timed
/// block and ended after it.
void RegisterWarningAfterLiveThreadsCase(const char* name)
{
    benchmark::RegisterBenchmark(
        name,
        [](benchmark::State& state)
        {
            const DebugMessageMgr& manager = Opaque(*DebugMessageMgr::GetDebugMessageMgr());
            auto twelve = [&manager](std::unique_ptr<ParkedThreads>& /*parked*/)
            { OnThreadsAtOnce(kThreadsAfterThem, [&manager] { ReportOneWarning(manager); }); };
            auto end = [](std::unique_ptr<ParkedThreads>& parked) { parked.reset(); };
            RunPaired(state, static_cast<double>(kThreadsAfterThem) * kWarningsPerBlock,
                      {{run::kModule,
                        [&manager, twelve, end] {
                            return TimeOnce([&manager]
                                            { return std::make_unique<ParkedThreads>(manager); },
                                            twelve, end);
                        },
                        1.0},
                       {"alone",
                        [twelve, end] {
                            return TimeOnce([] { return std::unique_ptr<ParkedThreads>(); }, twelve,
                                            end);
                        },
                        1.0}});
        })
        ->UseManualTime()
        ->Unit(benchmark::kNanosecond);
}

} // namespace

void RegisterReentryCases(const SuiteSizes& sizes)
{
    AddFamily("batch.set.own_table", sizes, sizes.largestBatch, &SetOfOwnTable);
    RegisterWarningCase("warning.reported_to_a_sink", 1);
    RegisterWarningCase("warning.reported_to_a_sink.from_4_threads", 4);
    RegisterWarningCase("warning.reported_to_a_sink.from_16_threads", 16);
    RegisterWarningAfterLiveThreadsCase(
        "warning.reported_to_a_sink.from_12_threads.after_300_live_threads");
}

} // namespace zavo::bench
