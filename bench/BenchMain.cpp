// The benchmark program: registers the cases one table size at a time, runs them, frees
// that size's tables, and prints one table of medians at the end.
//
// Its own flags, besides the benchmark library's:
//   --zavo_sizes=1000,100000,...   the table sizes (default 1000,100000,1000000,10000000)
//   --zavo_largest_batch=N         the largest size of the batch, copy and lever cases
//                                  (default 1000000)
//   --zavo_memory_entries=N        entries of the memory rows; 0 leaves them out
//                                  (default 1000000)

#include "Cases.h"
#include "MemoryReport.h"
#include "TableReporter.h"
#include "Workload.h"

#include "CollaborationCache/AddinEntry.h"

#include "zavo/DebugMessageMgr.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace
{

bool TakeFlag(std::string_view argument, std::string_view name, std::string& value)
{
    if (argument.substr(0, name.size()) != name || argument.size() <= name.size() ||
        argument[name.size()] != '=')
    {
        return false;
    }
    value = std::string(argument.substr(name.size() + 1));
    return true;
}

std::vector<std::size_t> ParseSizes(const std::string& text)
{
    std::vector<std::size_t> sizes;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
    {
        sizes.push_back(std::stoull(item));
    }
    return sizes;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);

    zavo::bench::RunSizes sizes{{1000, 100000, 1000000, 10000000}, 1000000};
    std::size_t memoryEntries = 1000000;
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
            sizes.largestBatchSize = std::stoull(value);
        }
        else if (TakeFlag(argv[index], "--zavo_memory_entries", value))
        {
            memoryEntries = std::stoull(value);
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

    zavo::DebugMessageMgr::InstallSink(&zavo::bench::CountingWarningSink::Instance());

    zavo::bench::TableReporter table;
    if (memoryEntries > 0)
    {
        zavo::bench::ReportMemory(table, memoryEntries);
    }
    bool first = true;
    for (const std::size_t size : sizes.sizes)
    {
        benchmark::ClearRegisteredBenchmarks();
        zavo::bench::RegisterSingleElementCases(size);
        zavo::bench::RegisterBatchCases(size, sizes);
        zavo::bench::RegisterWholeTableCases(size, sizes);
        zavo::bench::RegisterHashLeverCases(size, sizes);
        zavo::bench::RegisterCollidingIdCases(size);
        if (first)
        {
            zavo::bench::RegisterFixedSizeCases();
            zavo::bench::RegisterHashOnlyCases();
            zavo::bench::RegisterComponentCases();
            first = false;
        }
        benchmark::RunSpecifiedBenchmarks(&table);
        zavo::bench::Workload::ReleaseAll();
    }
    benchmark::ClearRegisteredBenchmarks();

    table.Print(std::cout);
    zavo::DebugMessageMgr::InstallSink(nullptr);
    // Every cache of the run is destroyed by now; the component may go.
    UnInitializeAddin();
    benchmark::Shutdown();
    return table.HadErrors() ? 1 : 0;
}
