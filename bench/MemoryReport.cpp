// Bytes held per entry: each cache filled through its single-element Set, against a bare
// map given the same entries in the same order, counted by the replaced operator new.

#include "MemoryReport.h"

#include "AllocationCounter.h"
#include "HashAlternatives.h"
#include "Workload.h"

#include <functional>
#include <stdexcept>

namespace zavo::bench
{
namespace
{

struct Footprint
{
    double requestedPerEntry;
    double heapPerEntry;
    double blocksPerEntry;
};

/// What `fill` leaves allocated, per entry; `fill` builds and fills a table and hands it to
/// `keep`, which holds it until the count is taken.
Footprint Measure(std::size_t entries, const std::function<void(AllocationTally&)>& fill)
{
    AllocationTally tally;
    fill(tally);
    if (tally.unsizedFrees != 0)
    {
        throw std::logic_error("an unsized delete: the requested bytes are not exact");
    }
    const auto count = static_cast<double>(entries);
    return {static_cast<double>(tally.LiveRequestedBytes()) / count,
            static_cast<double>(tally.LiveHeapBytes()) / count,
            static_cast<double>(tally.LiveBlocks()) / count};
}

/// The tally of building `Table` with `fill` applied to it, taken while the table lives.
template <class Table, class Fill> void CountWhileAlive(AllocationTally& tally, Fill fill)
{
    AllocationCount count;
    Table table;
    fill(table);
    tally = count.Stop();
}

template <class Interface, class Cache, class Value>
Footprint CacheFootprint(const std::vector<ElementId>& ids, Value (*valueOf)(const ElementId&))
{
    return Measure(ids.size(),
                   [&ids, valueOf](AllocationTally& tally)
                   {
                       CountWhileAlive<Cache>(tally, [&ids, valueOf](Cache& cache)
                                              { SetEach<Interface>(cache, ids, valueOf); });
                   });
}

template <class Map, class Value, class KeyOf>
Footprint MapFootprint(const std::vector<ElementId>& ids, Value (*valueOf)(const ElementId&),
                       KeyOf keyOf)
{
    return Measure(ids.size(),
                   [&ids, valueOf, keyOf](AllocationTally& tally)
                   {
                       CountWhileAlive<Map>(tally, [&ids, valueOf, keyOf](Map& map)
                                            { InsertEach(map, ids, keyOf, valueOf); });
                   });
}

/// Two rows: the bytes asked of operator new, which are exact and must equal the bare
/// map's; and glibc's chunks behind them, which depend on what the heap held before and are
/// only held to the limit.
void AddPair(TableReporter& table, const std::string& what, std::size_t entries,
             const Footprint& module, const Footprint& bare, const Footprint* stdHash,
             const Footprint* absl, bool checked)
{
    using Check = MemoryRow::Check;
    table.AddMemoryRow({"memory: " + what + ", requested/entry", "dense", entries, "B",
                        module.requestedPerEntry, bare.requestedPerEntry,
                        stdHash != nullptr ? stdHash->requestedPerEntry : -1,
                        absl != nullptr ? absl->requestedPerEntry : -1,
                        checked ? Check::EqualAndAtMostLimit : Check::None});
    table.AddMemoryRow(
        {"memory: " + what + ", heap/entry", "dense", entries, "B", module.heapPerEntry,
         bare.heapPerEntry, stdHash != nullptr ? stdHash->heapPerEntry : -1,
         absl != nullptr ? absl->heapPerEntry : -1, checked ? Check::AtMostLimit : Check::None});
}

} // namespace

void ReportMemory(TableReporter& table, std::size_t entries)
{
    Workload workload(IdKind::Dense, entries);
    const std::vector<ElementId>& ids = workload.Ids();

    const Footprint owner =
        CacheFootprint<IElementOwnerManager, ElementOwnerManager, long long>(ids, &OwnerOf);
    const Footprint bareOwner = MapFootprint<ElementMap<long long>>(ids, &OwnerOf, &SameId);
    const Footprint stdHash = MapFootprint<StdHashMap>(ids, &OwnerOf, &IdValue);
#if ZAVO_BENCH_HAVE_ABSL
    const Footprint absl = MapFootprint<AbslMap>(ids, &OwnerOf, &IdValue);
    const Footprint* abslFootprint = &absl;
#else
    const Footprint* abslFootprint = nullptr;
#endif
    AddPair(table, "owner cache", entries, owner, bareOwner, &stdHash, abslFootprint, true);
    table.AddMemoryRow({"memory: owner cache, allocations/entry", "dense", entries, "",
                        owner.blocksPerEntry, bareOwner.blocksPerEntry, -1, -1,
                        MemoryRow::Check::None});

    AddPair(table, "occupant cache", entries,
            CacheFootprint<IElementOccupantManager, ElementOccupantManager, long long>(ids,
                                                                                       &OccupantOf),
            MapFootprint<ElementMap<long long>>(ids, &OccupantOf, &SameId), nullptr, nullptr, true);
    AddPair(table, "version cache", entries,
            CacheFootprint<IElementVersionManager, ElementVersionManager, int>(ids, &VersionOf),
            MapFootprint<ElementMap<int>>(ids, &VersionOf, &SameId), nullptr, nullptr, true);
    AddPair(table, "edit-privilege cache", entries,
            CacheFootprint<IElementEditPrivilegeManager, ElementEditPrivilegeManager, bool>(
                ids, &EditableOf),
            MapFootprint<ElementMap<bool>>(ids, &EditableOf, &SameId), nullptr, nullptr, true);

    // The batch Set into an empty cache against the bare loop without a reserve.
    const ElementMap<long long>& owners = workload.OwnerMap();
    const Footprint batch =
        Measure(entries,
                [&owners](AllocationTally& tally)
                {
                    CountWhileAlive<ElementOwnerManager>(
                        tally, [&owners](ElementOwnerManager& cache)
                        { static_cast<IElementOwnerManager&>(cache).Set(owners); });
                });
    AddPair(table, "owner cache by batch Set", entries, batch, bareOwner, nullptr, nullptr, false);

    // The noexcept lever: the same table with a hash that may throw stores each hash code.
    using ThrowingMap =
        std::unordered_map<ElementId, long long, ThrowingElementIdHash, std::equal_to<ElementId>>;
    AddPair(table, "lever noexcept, vs throwing hash", entries, bareOwner,
            MapFootprint<ThrowingMap>(ids, &OwnerOf, &SameId), nullptr, nullptr, false);
}

} // namespace zavo::bench
