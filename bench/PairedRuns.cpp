/*
 * Times competing blocks of the same work against each other and turns the results into benchmark
 * counters. An untimed pass collects allocations and warnings, timed rounds then add seconds to
 * one tally per run, and the totals are divided by the operations done. The warning counter must
 * be set before the first measurement, because it is read through a pointer that starts out null.
 * A wrong warning count marks the case as failed in a flag that stays set for the rest of the
 * program.
 */
#include "PairedRuns.h"

#include "AllocationHook.h"
#include "WarningSinks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace zavo::bench
{
namespace
{

const testing::WarningCounter* g_warnings = nullptr;
bool g_anyCaseFailed = false;

std::int64_t WarningsSoFar()
{
    return g_warnings->Count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
    {
        return 0;
    }
    // For an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3.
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
    std::int64_t peakHeapBytes = 0;
    // One ratio per round, so a single disturbed round hardly moves the median.
    std::vector<double> moduleOverThis;
};

} // namespace

bool AnyCaseFailed()
{
    return g_anyCaseFailed;
}

void CountWarningsWith(const testing::WarningCounter& counter)
{
    g_warnings = &counter;
}

// `runs` must not be empty, since the first tally is read unconditionally.
void RunPaired(benchmark::State& state, double operations, const std::vector<Run>& runs)
{
    std::vector<Tally> tallies(runs.size());
    // One untimed pass first, which warms every run up and counts its allocations: the
    // hook's watch costs time of its own, so it stays off while blocks are timed.
    for (std::size_t index = 0; index < runs.size(); ++index)
    {
        // The counter covers the whole program, so a run's share is the difference around its
        // block.
        const std::int64_t warningsBefore = WarningsSoFar();
        testing::AllocationWatch watch;
        runs[index].block();
        const testing::AllocationTally& watched = watch.Stop();
        tallies[index].allocations = watched.allocations;
        tallies[index].peakHeapBytes = watched.peakHeapBytes;
        tallies[index].warnings += WarningsSoFar() - warningsBefore;
    }
    for (auto _ : state)
    {
        // One round: each run goes first once, so that what the first run of a pass leaves
        // warm for the others cancels out.
        for (std::size_t first = 0; first < runs.size(); ++first)
        {
            for (std::size_t offset = 0; offset < runs.size(); ++offset)
            {
                // Three runs go in the orders 0 1 2, 1 2 0 and 2 0 1.
                const std::size_t index = (first + offset) % runs.size();
                Tally& tally = tallies[index];
                const std::int64_t warningsBefore = WarningsSoFar();
                const double seconds = runs[index].block();
                tally.warnings += WarningsSoFar() - warningsBefore;
                tally.secondsOfRound += seconds;
            }
        }
        state.SetIterationTime(tallies.front().secondsOfRound);
        for (Tally& tally : tallies)
        {
            // A run whose round measured as zero seconds adds no ratio, which avoids dividing by
            // zero.
            if (tally.secondsOfRound > 0)
            {
                tally.moduleOverThis.push_back(tallies.front().secondsOfRound /
                                               tally.secondsOfRound);
            }
        }
        // Resetting needs its own loop: the first tally's round time is the numerator of every
        // ratio above.
        for (Tally& tally : tallies)
        {
            tally.seconds += tally.secondsOfRound;
            tally.secondsOfRound = 0;
        }
    }

    const auto iterations =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    // Each run's block is timed once per pass: 500 operations, 3 runs and 10 iterations make 15000
    // operations for each run.
    const double count = operations * static_cast<double>(runs.size()) * iterations;
    state.SetItemsProcessed(static_cast<std::int64_t>(count));
    for (std::size_t index = 0; index < runs.size(); ++index)
    {
        const Run& run = runs[index];
        const Tally& tally = tallies[index];
        state.counters[run.name + "_ns"] = tally.seconds * 1e9 / count;
        // Allocations come from the single untimed block, hence the division by `operations` and
        // not by `count`.
        state.counters[run.name + "_allocs"] = static_cast<double>(tally.allocations) / operations;
        state.counters[run.name + "_peak_heap_bytes"] = static_cast<double>(tally.peakHeapBytes);
        if (index > 0 && !tally.moduleOverThis.empty())
        {
            state.counters[runs.front().name + "/" + run.name] = Median(tally.moduleOverThis);
        }
        // The timed operations and those of the untimed pass.
        const double expected = run.warningsPerOperation * (count + operations);
        // With 1 warning per operation, 1000 operations, 2 runs and 1 iteration, exactly 2000 +
        // 1000 = 3000 are expected.
        if (static_cast<double>(tally.warnings) != expected)
        {
            g_anyCaseFailed = true;
            state.SkipWithError(("run " + run.name + " issued " + std::to_string(tally.warnings) +
                                 " debug warnings, not " + std::to_string(expected))
                                    .c_str());
        }
    }
    state.counters["warnings"] =
        static_cast<double>(tallies.front().warnings) / (count + operations);
}

} // namespace zavo::bench
