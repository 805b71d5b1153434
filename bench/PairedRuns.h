#pragma once

// The measurement every timed case shares: the module's run and its baselines, each a timed
// block of the same work, taken in turn within one benchmark, so that all of them meet the
// machine and the heap in the same state at nearly the same moment.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "zavo/ElementId.h"

namespace zavo::testing
{
class WarningCounter;
}

namespace zavo::bench
{

/// One timed block of a run: untimed preparation, the timed work, untimed clean-up; returns
/// the seconds of the work alone.
using TimedBlock = std::function<double()>;

/// One way of doing a case's work. The first run of a case is the one the benchmark's own
/// time column reports and that every ratio divides: the module's, but in the context
/// families, which compare containers (the bare map's).
struct Run
{
    std::string name;
    TimedBlock block;
    /// The debug warnings the run must issue per operation; any other count fails the case.
    double warningsPerOperation = 0;
};

/// Names of the runs, as the counters and the report spell them.
namespace run
{
inline constexpr const char* kModule = "module";
inline constexpr const char* kFloor = "floor";      // the ABI floor library
inline constexpr const char* kBare = "bare";        // the same work inlined on ElementMap
inline constexpr const char* kStdHash = "std_hash"; // std::unordered_map with std::hash
inline constexpr const char* kAbsl = "absl";        // absl::flat_hash_map
} // namespace run

/// Runs one round per iteration: as many passes as there are runs, each pass running every
/// run once and each starting with the next run in turn. The benchmark's time is the
/// module's; items are its operations; counters give each run's nanoseconds per
/// operation ("<run>_ns"), allocations per operation ("<run>_allocs"), the module's warnings
/// per operation ("warnings"), and "module/<run>": the median, over the rounds, of the module's
/// time over that run's. `operations` is one block's count.
void RunPaired(benchmark::State& state, double operations, const std::vector<Run>& runs);

/// Returns whether a case of this program failed: issued a wrong number of warnings.
bool AnyCaseFailed();

/// Makes `counter` the counter of every debug warning of the program, which RunPaired reads;
/// it must outlive the benchmarks.
void CountWarningsWith(const testing::WarningCounter& counter);

/// Times `work(prepared)` alone; `prepare` and `cleanUp(prepared)` run untimed around it.
template <class Prepare, class Work, class CleanUp>
double TimeOnce(Prepare prepare, Work work, CleanUp cleanUp)
{
    auto prepared = prepare();
    const auto start = std::chrono::steady_clock::now();
    work(prepared);
    const auto stop = std::chrono::steady_clock::now();
    cleanUp(prepared);
    return std::chrono::duration<double>(stop - start).count();
}

struct Nothing
{
};
inline Nothing NoPreparation()
{
    return {};
}
inline constexpr auto NoCleanUp = [](auto& /*prepared*/) {};

/// A cursor that the runs of one case share, so that they take turns over one id list and
/// none meets the ids that another has just brought into the processor's caches.
using Cursor = std::shared_ptr<std::size_t>;
inline Cursor NewCursor()
{
    return std::make_shared<std::size_t>(0);
}

/// A block over the next `blockSize` ids of `ids`: `operation` on each id, timed, then
/// `undo` on each, untimed, which restores the table the operation changed.
template <class Operation, class Undo>
TimedBlock IdBlock(std::span<const ElementId> ids, std::size_t blockSize, Cursor cursor,
                   Operation operation, Undo undo)
{
    return [ids, blockSize, cursor = std::move(cursor), operation, undo]
    {
        const std::span<const ElementId> block = ids.subspan(*cursor, blockSize);
        *cursor = *cursor + 2 * blockSize > ids.size() ? 0 : *cursor + blockSize;
        return TimeOnce(
            NoPreparation,
            [block, &operation](Nothing /*unused*/)
            {
                for (const ElementId& id : block)
                {
                    operation(id);
                }
            },
            [block, &undo](Nothing /*unused*/)
            {
                for (const ElementId& id : block)
                {
                    undo(id);
                }
            });
    };
}

inline constexpr auto kNoUndo = [](const ElementId& /*id*/) {};

} // namespace zavo::bench
