#pragma once

#include "AllocationCounter.h"
#include "Workload.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace zavo::bench
{

/// One call per iteration, with the allocations of the loop alone counted per call in the
/// counter "allocations_per_op".
template <class Call> void CountedCalls(benchmark::State& state, Call call)
{
    AllocationCount count;
    for (auto _ : state)
    {
        call();
    }
    const auto allocations = static_cast<double>(count.Stop().allocations);
    SetOperationsPerIteration(state, 1);
    state.counters["allocations_per_op"] =
        allocations /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

} // namespace zavo::bench
