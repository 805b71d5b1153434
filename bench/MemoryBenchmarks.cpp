// Bytes held per entry: each cache filled through its single-element Set, against a bare map
// given the same entries in the same order, counted by the replaced operator new.

#include "Suite.h"

#include "AllocationHook.h"
#include "HashAlternatives.h"

#include <chrono>
#include <stdexcept>
#include <type_traits>

namespace zavo::bench
{
namespace
{

/// What building a table with `fill` leaves allocated while the table lives.
using testing::AllocationTally;

template <class Table, class Fill> AllocationTally Footprint(Fill fill)
{
    testing::AllocationWatch watch;
    Table table;
    fill(table);
    AllocationTally tally = watch.Stop();
    if (tally.unsizedFrees != 0)
    {
        throw std::logic_error("an unsized delete: the requested bytes are not exact");
    }
    return tally;
}

template <class Map, class Key, class ValueOf>
AllocationTally MapFootprint(const std::vector<ElementId>& ids, Key (*keyOf)(const ElementId&),
                             ValueOf valueOf)
{
    return Footprint<Map>(
        [&ids, keyOf, valueOf](Map& map)
        {
            for (const ElementId& id : ids)
            {
                map.insert_or_assign(keyOf(id), valueOf(id));
            }
        });
}

ElementId SameId(const ElementId& id)
{
    return id;
}

std::int64_t IdValue(const ElementId& id)
{
    return id.AsInt64();
}

/// Reports the requested and heap bytes per entry of `tally` under `name`.
void Report(benchmark::State& state, const std::string& name, const AllocationTally& tally,
            std::size_t entries)
{
    const auto count = static_cast<double>(entries);
    state.counters[name + "_requested_B"] = static_cast<double>(tally.LiveRequestedBytes()) / count;
    state.counters[name + "_heap_B"] = static_cast<double>(tally.LiveHeapBytes()) / count;
}

/// Registers "memory_per_entry.<kind>_cache": the kind's cache filled through its
/// single-element Set, against its bare map. The requested bytes must be equal, the heap bytes
/// (glibc's chunks, which depend on what the heap held before) are held to the limit.
template <class Interface> void RegisterCacheMemory(std::int64_t entries)
{
    using Cache = typename kinds::CacheDescription<Interface>::Class;
    using Value = kinds::CacheValue<Interface>;
    constexpr auto valueOf = &ValueOf<Interface>;
    benchmark::RegisterBenchmark(
        CacheFamily<Interface>("memory_per_entry.").c_str(),
        [](benchmark::State& state)
        {
            const std::vector<ElementId>& ids =
                Workload::Get(IdKind::Dense, static_cast<std::size_t>(state.range(0))).Ids();
            for (auto _ : state)
            {
                const auto start = std::chrono::steady_clock::now();
                Report(state, run::kModule,
                       Footprint<Cache>(
                           [&ids](Cache& cache)
                           {
                               Interface& face = cache;
                               for (const ElementId& id : ids)
                               {
                                   face.Set(id, valueOf(id));
                               }
                           }),
                       ids.size());
                Report(state, run::kBare, MapFootprint<ElementMap<Value>>(ids, &SameId, valueOf),
                       ids.size());
                state.SetIterationTime(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                        .count());
            }
        })
        ->Arg(entries)
        ->ArgNames({"size"})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

void RegisterMemoryCases(const SuiteSizes& sizes)
{
    const std::int64_t entries = sizes.memoryEntries;
    if (entries <= 0)
    {
        return;
    }
    kinds::ForEachType<kinds::CacheInterfaces>(
        [entries]<class Interface>(std::type_identity<Interface>)
        { RegisterCacheMemory<Interface>(entries); });
    // The owner table in other containers, and with a hash that may throw (the noexcept
    // lever: libstdc++ then stores each node's hash code).
    using ThrowingMap =
        std::unordered_map<ElementId, long long, ThrowingElementIdHash, std::equal_to<ElementId>>;
    benchmark::RegisterBenchmark(
        "memory_per_entry.owner_table_in_other_containers",
        [](benchmark::State& state)
        {
            const std::vector<ElementId>& ids =
                Workload::Get(IdKind::Dense, static_cast<std::size_t>(state.range(0))).Ids();
            for (auto _ : state)
            {
                Report(state, run::kStdHash, MapFootprint<StdHashMap>(ids, &IdValue, &OwnerOf),
                       ids.size());
#if ZAVO_BENCH_HAVE_ABSL
                Report(state, run::kAbsl, MapFootprint<AbslMap>(ids, &IdValue, &OwnerOf),
                       ids.size());
#endif
                Report(state, "throwing_hash", MapFootprint<ThrowingMap>(ids, &SameId, &OwnerOf),
                       ids.size());
                state.SetIterationTime(1e-3);
            }
        })
        ->Arg(entries)
        ->ArgNames({"size"})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace zavo::bench
