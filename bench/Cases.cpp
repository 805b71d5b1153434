#include "Cases.h"

#include <algorithm>
#include <utility>

namespace zavo::bench
{
namespace
{

std::vector<CaseInfo>& MutableCatalogue()
{
    static std::vector<CaseInfo> catalogue;
    return catalogue;
}

} // namespace

const std::string& DescribeCase(const std::string& key, const std::string& label, Target target)
{
    std::vector<CaseInfo>& catalogue = MutableCatalogue();
    const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                    [&key](const CaseInfo& info) { return info.key == key; });
    if (found != catalogue.end())
    {
        return found->key;
    }
    catalogue.push_back(CaseInfo{key, label, target});
    return catalogue.back().key;
}

const std::vector<CaseInfo>& Catalogue()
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

} // namespace zavo::bench
