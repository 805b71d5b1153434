// The benchmark program. Besides the benchmark library's flags (repetitions, interleaving,
// filters, JSON output) it takes:
//   --zavo_sizes=1000,100000,...   the table sizes (default 1000,100000,1000000)
//   --zavo_largest_batch=N         the largest size of the batch and whole-table cases
//                                  (default 1000000)
//   --zavo_memory_entries=N        entries of the memory cases; 0 leaves them out
//                                  (default 1000000)
//   --zavo_batch_min_time=S        the least module time, in seconds, of each batch case,
//                                  also when --benchmark_min_time is shorter (default: none)
//   --zavo_large_batch=N           the size at which the batch families with a target at
//                                  large tables also run; 0 leaves it out (default 10000000)
// Without --benchmark_filter it runs kDefaultCases: every case but the opt-in families.

#include "PairedRuns.h"
#include "Suite.h"

#include "CollaborationCache/AddinEntry.h"

#include "WarningSinks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// The opt-in families: "context." (the owner table in other containers, which bench/run
// adds) and "lever." (the choices of ElementIdHash, each beside the other choice).
constexpr const char* kDefaultCases = "-^(context|lever)\\.";

bool TakeFlag(std::string_view argument, std::string_view name, std::string& value)
{
    if (!argument.starts_with(name) || argument.size() <= name.size() ||
        argument[name.size()] != '=')
    {
        return false;
    }
    value = std::string(argument.substr(name.size() + 1));
    return true;
}

std::vector<std::int64_t> ParseSizes(const std::string& text)
{
    std::vector<std::int64_t> sizes;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
    {
        sizes.push_back(std::stoll(item));
    }
    return sizes;
}

} // namespace

int main(int argc, char** argv)
{
    const bool filtered =
        std::any_of(argv + 1, argv + argc,
                    [](const char* argument)
                    { return std::string_view(argument).starts_with("--benchmark_filter"); });
    benchmark::Initialize(&argc, argv);
    if (!filtered)
    {
        benchmark::SetBenchmarkFilter(kDefaultCases);
    }
    zavo::bench::SuiteSizes sizes{{1000, 100000, 1000000}, 1000000, 1000000, 0, 10000000};
    int kept = 1;
    for (int index = 1; index < argc; ++index)
    {
        std::string value;
        if (TakeFlag(argv[index], "--zavo_sizes", value))
        {
            sizes.sizes = ParseSizes(value);
        }
        else if (TakeFlag(argv[index], "--zavo_largest_batch", value))
        {
            sizes.largestBatch = std::stoll(value);
        }
        else if (TakeFlag(argv[index], "--zavo_memory_entries", value))
        {
            sizes.memoryEntries = std::stoll(value);
        }
        else if (TakeFlag(argv[index], "--zavo_batch_min_time", value))
        {
            sizes.batchMinSeconds = std::stod(value);
        }
        else if (TakeFlag(argv[index], "--zavo_large_batch", value))
        {
            sizes.largeBatch = std::stoll(value);
        }
        else
        {
            argv[kept++] = argv[index];
        }
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 2;
    }

    const zavo::testing::WarningCounter warnings;
    zavo::bench::CountWarningsWith(warnings);
    zavo::bench::RegisterMemoryCases(sizes);
    zavo::bench::RegisterSingleElementCases(sizes);
    zavo::bench::RegisterBatchCases(sizes);
    zavo::bench::RegisterWholeTableCases(sizes);
    zavo::bench::RegisterCollidingIdCases(sizes);
    zavo::bench::RegisterHashLeverCases(sizes);
    zavo::bench::RegisterComponentCases();
    zavo::bench::RegisterReentryCases(sizes);
    zavo::bench::RegisterLockGroupCases(sizes);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return zavo::bench::AnyCaseFailed() ? 1 : 0;
}
