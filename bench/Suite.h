#pragma once

// How the cases are registered: one benchmark family per operation, over table size x id
// kind, named by what it measures.

#include "PairedRuns.h"
#include "Workload.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zavo::bench
{

/// The table sizes of this run; the batch cases, which build and walk whole tables in every
/// block, run only up to `largestBatch`, each for at least `batchMinSeconds` of module time
/// (0: the run's minimum time). The batch families with a target at tables larger than the
/// processor's caches also run at `largeBatch` entries (0: not).
struct SuiteSizes
{
    std::vector<std::int64_t> sizes;
    std::int64_t largestBatch;
    std::int64_t memoryEntries;
    double batchMinSeconds = 0;
    std::int64_t largeBatch = 0;
};

/// The case's work on the workload of its arguments: returns the runs to pair and the
/// operations of one block.
struct PairedCase
{
    double operations;
    std::vector<Run> runs;
};
using MakeCase = std::function<PairedCase(Workload&)>;

/// Registers `name` over every size up to `largest` and both id kinds, as
/// "<name>/size:<n>/scattered:<0|1>"; each benchmark run makes its runs with `make`, untimed.
/// Returns the family, or null when no size is covered.
benchmark::internal::Benchmark* AddFamily(const std::string& name, const SuiteSizes& sizes,
                                          std::int64_t largest, MakeCase make);

/// Returns the name of the family `prefix` of the kind of `Interface`: the prefix, the kind's
/// name with '_' for '-', and "_cache" ("get.hit." gives "get.hit.edit_privilege_cache").
template <class Interface> std::string CacheFamily(const std::string& prefix)
{
    std::string name = prefix + kinds::CacheDescription<Interface>::kKindName + "_cache";
    std::replace(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), '-', '_');
    return name;
}

void RegisterSingleElementCases(const SuiteSizes& sizes);
void RegisterBatchCases(const SuiteSizes& sizes);
void RegisterWholeTableCases(const SuiteSizes& sizes);
void RegisterCollidingIdCases(const SuiteSizes& sizes);
void RegisterHashLeverCases(const SuiteSizes& sizes);
void RegisterComponentCases();
void RegisterReentryCases(const SuiteSizes& sizes);
void RegisterLockGroupCases(const SuiteSizes& sizes);
void RegisterMemoryCases(const SuiteSizes& sizes);

} // namespace zavo::bench
