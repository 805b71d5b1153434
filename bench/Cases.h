#pragma once

// The catalogue of benchmark cases and how each is registered. A case is one kind of work;
// each of its variants does that work one way: through the module, or on a bare container.
// Benchmark names are "<case key>/<ids>/<n>/<variant>", and the table pairs the variants of
// one case, id kind and size.

#include "Workload.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zavo::bench
{

/// What a case's ratio (module median over baseline median) is held to.
enum class Target
{
    None,           // shown for context only
    SingleElement,  // at most 1.10 at 1,000 elements, 1.05 from 100,000 up
    Batch,          // at most 1.05
    BelowBare,      // below 1.00
    ReverseLookup,  // at most 1.02
    ConstantNoCopy, // no allocation, and the same time at every size
    Lever,          // a measured alternative: the ratio is the current code over it
    TwoAllocations, // exactly two allocations per operation (a create: cache and deleter)
};

struct CaseInfo
{
    std::string key;
    std::string label;
    Target target;
};

/// The variants of a case.
namespace variant
{
inline constexpr const char* kModule = "module";           // the module, through its interface
inline constexpr const char* kBare = "bare";               // ElementMap doing the same work
inline constexpr const char* kBareReserve = "reserve";     // the same, reserving first
inline constexpr const char* kStdHash = "std_hash";        // std::unordered_map, std::hash
inline constexpr const char* kAbsl = "absl";               // absl::flat_hash_map
inline constexpr const char* kAlternative = "alternative"; // a lever's other choice
} // namespace variant

/// Adds a case to the catalogue, in table order, unless it is there already; returns its
/// key, which stays where it is for the whole run.
const std::string& DescribeCase(const std::string& key, const std::string& label, Target target);
/// The catalogue, in the order the cases were described.
const std::deque<CaseInfo>& Catalogue();

/// How a variant's time is taken: by the benchmark library around the whole loop, or by
/// the case itself around the part it measures (SetIterationTime).
enum class Timing
{
    Loop,
    Manual
};

/// The benchmark name of one variant of a case.
std::string BenchmarkName(const std::string& key, const std::string& ids, std::size_t size,
                          const char* variantName);

/// Registers one variant. `body` runs the benchmark loop and sets the operations per
/// iteration; the registration checks that the variant issued exactly `warningsPerOperation`
/// debug warnings per operation, and fails the case otherwise.
benchmark::internal::Benchmark* AddVariant(const std::string& key, const std::string& ids,
                                           std::size_t size, const char* variantName, Timing timing,
                                           std::function<void(benchmark::State&)> body,
                                           double warningsPerOperation = 0);

/// One timed run of a variant: its untimed preparation, then its operation timed, then its
/// untimed clean-up; returns the seconds the operation took.
using TimedRun = std::function<double()>;

struct PairedRuns
{
    TimedRun module;
    TimedRun bare;
};

/// Registers the module and bare variants of a case as one benchmark that runs both in
/// every iteration, the module first in every other one, so that both meet the machine and
/// the heap in the same state at nearly the same moment. `makeRuns` is called once per
/// benchmark run, outside the timing; `operations` is the count of one run. The module's
/// run issues `moduleWarningsPerOperation` debug warnings per operation, the bare one none.
/// Besides both times, the case reports the median, over its pairs of iterations, of the
/// module's time over the bare one's, which the table shows as its ratio.
void AddPairedVariants(const std::string& key, const std::string& ids, std::size_t size,
                       double operations, std::function<PairedRuns()> makeRuns,
                       double moduleWarningsPerOperation = 0);

/// The variant name of a paired case, whose counters hold both variants' times.
inline constexpr const char* kPairedVariant = "paired";

struct Nothing
{
};
inline Nothing NoPreparation()
{
    return {};
}
/// Leaves whatever a timed run prepared as it is.
inline constexpr auto NoCleanUp = [](const auto& /*prepared*/) {};

/// Times `operation` alone; `before` and `after` run untimed around it.
template <class Before, class Operation, class After>
double TimeOnce(Before before, Operation operation, After after)
{
    auto prepared = before();
    const auto start = std::chrono::steady_clock::now();
    auto result = operation(prepared);
    const auto stop = std::chrono::steady_clock::now();
    KeepObject(result);
    after(prepared);
    return std::chrono::duration<double>(stop - start).count();
}

/// Takes the iteration time from `run`, once per iteration; `operations` is the count of
/// one run.
void RunTimed(benchmark::State& state, const TimedRun& run, double operations);

/// Registers the context variants of a case: `body(state, workload, table)` with the
/// workload's owner table on std::unordered_map with std::hash, and on absl::flat_hash_map
/// where Abseil is built.
template <class Body>
void AddContainerVariants(const std::string& key, IdKind kind, std::size_t size, Timing timing,
                          Body body)
{
    AddVariant(key, IdKindName(kind), size, variant::kStdHash, timing,
               [kind, size, body](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   body(state, workload, workload.StdHashOwners());
               });
#if ZAVO_BENCH_HAVE_ABSL
    AddVariant(key, IdKindName(kind), size, variant::kAbsl, timing,
               [kind, size, body](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   body(state, workload, workload.AbslOwners());
               });
#endif
}

/// The sizes this run covers, and the largest one at which the batch and whole-table cases
/// run (they build and copy tables of the full size on every iteration).
struct RunSizes
{
    std::vector<std::size_t> sizes;
    std::size_t largestBatchSize;
};

/// Registration of each group of cases for one size. Called once per size, before the
/// benchmarks of that size run.
void RegisterSingleElementCases(std::size_t size);
void RegisterBatchCases(std::size_t size, const RunSizes& sizes);
void RegisterWholeTableCases(std::size_t size, const RunSizes& sizes);
void RegisterHashLeverCases(std::size_t size, const RunSizes& sizes);
void RegisterCollidingIdCases(std::size_t size);
/// Cases that do not depend on the table size; registered with the first size.
void RegisterFixedSizeCases();
void RegisterHashOnlyCases();
void RegisterComponentCases();

} // namespace zavo::bench
