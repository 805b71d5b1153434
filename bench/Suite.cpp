/*
 * Turns one operation into a Google Benchmark family: sizes are filtered at registration, while
 * the workload is fetched and the runs are built inside each benchmark call, before RunPaired
 * times them.
 */
#include "Suite.h"

#include <algorithm>

namespace zavo::bench
{

benchmark::internal::Benchmark* AddFamily(const std::string& name, const SuiteSizes& sizes,
                                          std::int64_t largest, MakeCase make)
{
    std::vector<std::int64_t> covered;
    std::copy_if(sizes.sizes.begin(), sizes.sizes.end(), std::back_inserter(covered),
                 [largest](std::int64_t size) { return size <= largest; });
    if (covered.empty())
    {
        // A caller that chains settings onto the result must check for null first.
        return nullptr;
    }
    return benchmark::RegisterBenchmark(
               name.c_str(),
               [make = std::move(make)](benchmark::State& state)
               {
                   // The second argument is the scattered flag: 0 picks dense ids, 1 scattered
                   // ones.
                   const IdKind kind = state.range(1) == 0 ? IdKind::Dense : IdKind::Scattered;
                   Workload& workload =
                       Workload::Get(kind, static_cast<std::size_t>(state.range(0)));
                   const PairedCase paired = make(workload);
                   RunPaired(state, paired.operations, paired.runs);
               })
        ->ArgsProduct({covered, {0, 1}})
        ->ArgNames({"size", "scattered"})
        ->UseManualTime()
        ->Unit(benchmark::kNanosecond);
}

} // namespace zavo::bench
