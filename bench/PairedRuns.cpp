#include "PairedRuns.h"

#include "AllocationCounter.h"

#include "zavo/DebugMessageMgr.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace zavo::bench
{
namespace
{

/// Drops every warning and counts it.
class CountingWarningSink final : public IDebugWarningSink
{
public:
    // A load and a store rather than an atomic increment: warnings come from one thread at
    // a time, and a locked increment would add its own cost to the warning path measured.
    void OnDebugWarning(const DebugWarning& /*warning*/) override
    {
        m_count.store(m_count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    std::int64_t Count() const { return m_count.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> m_count{0};
};

CountingWarningSink& Sink()
{
    static CountingWarningSink sink;
    return sink;
}

double Median(std::vector<double> values)
{
    if (values.empty())
    {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct Tally
{
    double seconds = 0;
    double secondsOfRound = 0;
    std::int64_t warnings = 0;
    std::int64_t allocations = 0;
    std::vector<double> moduleOverThis;
};

} // namespace

void CountWarnings()
{
    DebugMessageMgr::InstallSink(&Sink());
}

void RunPaired(benchmark::State& state, double operations, const std::vector<Run>& runs)
{
    std::vector<Tally> tallies(runs.size());
    for (auto _ : state)
    {
        // One round: each run goes first once, so that what the first run of a pass leaves
        // warm for the others cancels out.
        for (std::size_t first = 0; first < runs.size(); ++first)
        {
            for (std::size_t offset = 0; offset < runs.size(); ++offset)
            {
                const std::size_t index = (first + offset) % runs.size();
                Tally& tally = tallies[index];
                const std::int64_t warningsBefore = Sink().Count();
                AllocationCount count;
                const double seconds = runs[index].block();
                tally.allocations += count.Stop().allocations;
                tally.warnings += Sink().Count() - warningsBefore;
                tally.secondsOfRound += seconds;
            }
        }
        state.SetIterationTime(tallies.front().secondsOfRound);
        for (Tally& tally : tallies)
        {
            if (tally.secondsOfRound > 0)
            {
                tally.moduleOverThis.push_back(tallies.front().secondsOfRound /
                                               tally.secondsOfRound);
            }
        }
        for (Tally& tally : tallies)
        {
            tally.seconds += tally.secondsOfRound;
            tally.secondsOfRound = 0;
        }
    }

    const auto iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double count = operations * static_cast<double>(runs.size()) * iterations;
    state.SetItemsProcessed(static_cast<std::int64_t>(count));
    for (std::size_t index = 0; index < runs.size(); ++index)
    {
        const Run& run = runs[index];
        const Tally& tally = tallies[index];
        state.counters[run.name + "_ns"] = tally.seconds * 1e9 / count;
        state.counters[run.name + "_allocs"] = static_cast<double>(tally.allocations) / count;
        if (index > 0 && !tally.moduleOverThis.empty())
        {
            state.counters[runs.front().name + "/" + run.name] = Median(tally.moduleOverThis);
        }
        if (static_cast<double>(tally.warnings) != run.warningsPerOperation * count)
        {
            state.SkipWithError(("run " + run.name + " issued " + std::to_string(tally.warnings) +
                                 " debug warnings, not " +
                                 std::to_string(run.warningsPerOperation * count))
                                    .c_str());
        }
    }
    state.counters["warnings"] = static_cast<double>(tallies.front().warnings) / count;
}

} // namespace zavo::bench
