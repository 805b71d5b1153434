#include "Cases.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace zavo::bench
{
namespace
{

// Paired cases from this size up run at least this long in each repetition.
constexpr std::size_t kLongPairedCaseSize = 100000;
constexpr double kLongPairedCaseSeconds = 0.3;

// A deque: DescribeCase hands out references to keys, which adding a case must not move.
std::deque<CaseInfo>& MutableCatalogue()
{
    static std::deque<CaseInfo> catalogue;
    return catalogue;
}

} // namespace

const std::string& DescribeCase(const std::string& key, const std::string& label, Target target)
{
    std::deque<CaseInfo>& catalogue = MutableCatalogue();
    const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                    [&key](const CaseInfo& info) { return info.key == key; });
    if (found != catalogue.end())
    {
        return found->key;
    }
    catalogue.push_back(CaseInfo{key, label, target});
    return catalogue.back().key;
}

const std::deque<CaseInfo>& Catalogue()
{
    return MutableCatalogue();
}

std::string BenchmarkName(const std::string& key, const std::string& ids, std::size_t size,
                          const char* variantName)
{
    return key + "/" + ids + "/" + std::to_string(size) + "/" + variantName;
}

benchmark::internal::Benchmark* AddVariant(const std::string& key, const std::string& ids,
                                           std::size_t size, const char* variantName, Timing timing,
                                           std::function<void(benchmark::State&)> body,
                                           double warningsPerOperation)
{
    auto checked = [body = std::move(body), warningsPerOperation](benchmark::State& state)
    {
        const std::int64_t before = CountingWarningSink::Instance().Count();
        body(state);
        if (state.threads() != 1)
        {
            return;
        }
        const double operations = state.counters["ops"].value;
        const double expected =
            warningsPerOperation * operations * static_cast<double>(state.iterations());
        const auto issued = static_cast<double>(CountingWarningSink::Instance().Count() - before);
        if (issued != expected)
        {
            state.SkipWithError("the case issued an unexpected number of debug warnings");
        }
    };
    benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(
        BenchmarkName(key, ids, size, variantName).c_str(), std::move(checked));
    registered->Unit(benchmark::kNanosecond);
    if (timing == Timing::Manual)
    {
        registered->UseManualTime();
    }
    else
    {
        registered->UseRealTime();
    }
    return registered;
}

void RunTimed(benchmark::State& state, const TimedRun& run, double operations)
{
    for (auto _ : state)
    {
        state.SetIterationTime(run());
    }
    SetOperationsPerIteration(state, operations);
}

void AddPairedVariants(const std::string& key, const std::string& ids, std::size_t size,
                       double operations, std::function<PairedRuns()> makeRuns,
                       double moduleWarningsPerOperation)
{
    benchmark::internal::Benchmark* registered = AddVariant(
        key, ids, size, kPairedVariant, Timing::Manual,
        [operations, makeRuns = std::move(makeRuns)](benchmark::State& state)
        {
            const PairedRuns runs = makeRuns();
            double moduleSeconds = 0;
            double bareSeconds = 0;
            std::vector<double> ratios;
            double moduleOfPair = 0;
            double bareOfPair = 0;
            bool moduleFirst = true;
            for (auto _ : state)
            {
                double module = 0;
                double bare = 0;
                if (moduleFirst)
                {
                    module = runs.module();
                    bare = runs.bare();
                }
                else
                {
                    bare = runs.bare();
                    module = runs.module();
                }
                moduleFirst = !moduleFirst;
                moduleSeconds += module;
                bareSeconds += bare;
                // One ratio per two iterations, one with each variant first, so that what
                // the first run leaves warm for the second cancels out.
                moduleOfPair += module;
                bareOfPair += bare;
                if (moduleFirst && bareOfPair > 0)
                {
                    ratios.push_back(moduleOfPair / bareOfPair);
                    moduleOfPair = 0;
                    bareOfPair = 0;
                }
                state.SetIterationTime(module + bare);
            }
            const double count =
                operations *
                static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
            SetOperationsPerIteration(state, operations);
            state.counters["module_ns_per_op"] = moduleSeconds * 1e9 / count;
            state.counters["bare_ns_per_op"] = bareSeconds * 1e9 / count;
            // The median of those ratios: a moment of noise on the machine slows one
            // pair, and moves this less than either sum.
            if (!ratios.empty())
            {
                const auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
                std::nth_element(ratios.begin(), middle, ratios.end());
                state.counters["module_over_bare"] = *middle;
            }
        },
        moduleWarningsPerOperation);
    // From this size up an iteration of a whole-table case takes milliseconds: the default
    // time would give each repetition only a pair or two to take the median of.
    if (size >= kLongPairedCaseSize)
    {
        registered->MinTime(kLongPairedCaseSeconds);
    }
}

} // namespace zavo::bench
