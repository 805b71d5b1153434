// Single-element Get, Set and Delete of the module through its interface, beside the ABI
// floor, the same work inlined on a bare map of the same entries, and the owner table in
// other containers.

#include "Suite.h"

#include <algorithm>

namespace zavo::bench
{
namespace
{

// Ids per timed block: enough to make a block's two clock reads negligible, few enough that
// a table changed by the block stays at its size. The runs of a query case take turns over
// one list, so a block is at most half of the shortest one (the 1,024 invalid ids).
std::size_t BlockSize(std::size_t size)
{
    return std::min<std::size_t>(500, size / 2);
}

template <class Table, class Key, class Value>
Value FindOr(const Table& table, const Key& key, Value notFound)
{
    const auto found = table.find(key);
    return found == table.end() ? notFound : found->second;
}

/// Get of each query on the owner tables; `warnings` the module's per query.
PairedCase OwnerGets(Workload& workload, const std::vector<ElementId>& queries, double warnings)
{
    const IElementOwnerManager& cache = Opaque(*workload.Owners().module);
    const IElementOwnerManager& floor = Opaque(*workload.Owners().floor);
    const ElementMap<long long>& map = workload.Owners().bare;
    const StdHashMap& stdHash = workload.StdHashOwners();
    const std::size_t block = BlockSize(workload.Size());
    const Cursor cursor = NewCursor();
    std::vector<Run> runs{
        {run::kModule,
         IdBlock(
             queries, block, cursor,
             [&cache](const ElementId& id) { benchmark::DoNotOptimize(cache.Get(id)); }, kNoUndo),
         warnings},
        {run::kFloor,
         IdBlock(
             queries, block, cursor,
             [&floor](const ElementId& id) { benchmark::DoNotOptimize(floor.Get(id)); }, kNoUndo)},
        {run::kBare,
         IdBlock(
             queries, block, cursor,
             [&map](const ElementId& id) { benchmark::DoNotOptimize(FindOr(map, id, -1LL)); },
             kNoUndo)},
        {run::kStdHash, IdBlock(
                            queries, block, cursor,
                            [&stdHash](const ElementId& id)
                            { benchmark::DoNotOptimize(FindOr(stdHash, id.AsInt64(), -1LL)); },
                            kNoUndo)},
    };
#if ZAVO_BENCH_HAVE_ABSL
    const AbslMap& absl = workload.AbslOwners();
    runs.push_back({run::kAbsl, IdBlock(
                                    queries, block, cursor,
                                    [&absl](const ElementId& id)
                                    { benchmark::DoNotOptimize(FindOr(absl, id.AsInt64(), -1LL)); },
                                    kNoUndo)});
#endif
    return {static_cast<double>(block), std::move(runs)};
}

/// Get hits of another cache, beside its floor and its bare map.
template <class Interface> PairedCase OtherGets(Workload& workload, CacheTables<Interface>& tables)
{
    const auto notFound = CacheDescription<Interface>::kNotFound;
    const Interface& cache = Opaque(*tables.module);
    const Interface& floor = Opaque(*tables.floor);
    const auto& map = tables.bare;
    const std::vector<ElementId>& queries = workload.ShuffledIds();
    const std::size_t block = BlockSize(workload.Size());
    const Cursor cursor = NewCursor();
    return {
        static_cast<double>(block),
        {{run::kModule,
          IdBlock(
              queries, block, cursor,
              [&cache](const ElementId& id) { benchmark::DoNotOptimize(cache.Get(id)); }, kNoUndo)},
         {run::kFloor,
          IdBlock(
              queries, block, cursor,
              [&floor](const ElementId& id) { benchmark::DoNotOptimize(floor.Get(id)); }, kNoUndo)},
         {run::kBare, IdBlock(
                          queries, block, cursor,
                          [&map, notFound](const ElementId& id)
                          { benchmark::DoNotOptimize(FindOr(map, id, notFound)); },
                          kNoUndo)}}};
}

/// `Write` on each id of a block, then `undo(table, key, id)` on each, untimed, on every owner
/// table: through the interface on the module's cache and the floor's (undone through
/// GetAll), inlined on the bare map and on the other containers (keyed by the id's value).
template <class Write, class Undo>
PairedCase OwnerWrites(Workload& workload, CacheTables<IElementOwnerManager>& tables,
                       const std::vector<ElementId>& ids, Write write, Undo undo)
{
    IElementOwnerManager& cache = Opaque(*tables.module);
    IElementOwnerManager& floor = Opaque(*tables.floor);
    ElementMap<long long>& moduleMap = tables.module->GetAll();
    ElementMap<long long>& floorMap = tables.floor->GetAll();
    ElementMap<long long>& map = tables.bare;
    StdHashMap& stdHash = workload.StdHashOwners();
    const std::size_t block = BlockSize(workload.Size());
    const Cursor cursor = NewCursor();
    std::vector<Run> runs{
        {run::kModule, IdBlock(
                           ids, block, cursor,
                           [&cache, write](const ElementId& id) { write.interface(cache, id); },
                           [&moduleMap, undo](const ElementId& id) { undo(moduleMap, id, id); })},
        {run::kFloor, IdBlock(
                          ids, block, cursor,
                          [&floor, write](const ElementId& id) { write.interface(floor, id); },
                          [&floorMap, undo](const ElementId& id) { undo(floorMap, id, id); })},
        {run::kBare,
         IdBlock(
             ids, block, cursor, [&map, write](const ElementId& id) { write.map(map, id, id); },
             [&map, undo](const ElementId& id) { undo(map, id, id); })},
        {run::kStdHash,
         IdBlock(
             ids, block, cursor,
             [&stdHash, write](const ElementId& id) { write.map(stdHash, id.AsInt64(), id); },
             [&stdHash, undo](const ElementId& id) { undo(stdHash, id.AsInt64(), id); })},
    };
#if ZAVO_BENCH_HAVE_ABSL
    AbslMap& absl = workload.AbslOwners();
    runs.push_back(
        {run::kAbsl, IdBlock(
                         ids, block, cursor,
                         [&absl, write](const ElementId& id) { write.map(absl, id.AsInt64(), id); },
                         [&absl, undo](const ElementId& id) { undo(absl, id.AsInt64(), id); })});
#endif
    return {static_cast<double>(block), std::move(runs)};
}

/// Set of the id's owner: through the interface, or inlined on a map.
struct SetOwner
{
    static void interface(IElementOwnerManager& cache, const ElementId& id)
    {
        cache.Set(id, OwnerOf(id));
    }
    template <class Map, class Key> static void map(Map& table, const Key& key, const ElementId& id)
    {
        table.insert_or_assign(key, OwnerOf(id));
    }
};

struct DeleteOwner
{
    static void interface(IElementOwnerManager& cache, const ElementId& id) { cache.Delete(id); }
    template <class Map, class Key>
    static void map(Map& table, const Key& key, const ElementId& /*id*/)
    {
        table.erase(key);
    }
};

constexpr auto kErase = [](auto& table, const auto& key, const ElementId& /*id*/)
{ table.erase(key); };
constexpr auto kRestore = [](auto& table, const auto& key, const ElementId& id)
{ table.insert_or_assign(key, OwnerOf(id)); };
constexpr auto kKeep = [](auto& /*table*/, const auto& /*key*/, const ElementId& /*id*/) {};

} // namespace

void RegisterSingleElementCases(const SuiteSizes& sizes)
{
    const std::int64_t all =
        sizes.sizes.empty() ? 0 : *std::max_element(sizes.sizes.begin(), sizes.sizes.end());
    AddFamily("get.hit", sizes, all,
              [](Workload& workload) { return OwnerGets(workload, workload.ShuffledIds(), 0); });
    AddFamily("get.miss", sizes, all,
              [](Workload& workload) { return OwnerGets(workload, workload.AbsentIds(), 0); });
    // The module warns of each invalid id, work that the floor and the bare map do not do.
    AddFamily("get.invalid_id_warns", sizes, all,
              [](Workload& workload) { return OwnerGets(workload, workload.InvalidIds(), 1); });
    // Fresh ids in rotating blocks: each block inserts ids that no block has inserted just
    // before, and is removed again, untimed, so that the table stays at its size.
    AddFamily("set.insert_fresh_ids", sizes, all,
              [](Workload& workload)
              {
                  return OwnerWrites(workload, workload.ScratchOwners(), workload.AbsentIds(),
                                     SetOwner{}, kErase);
              });
    AddFamily("set.replace", sizes, all,
              [](Workload& workload) {
                  return OwnerWrites(workload, workload.Owners(), workload.ShuffledIds(),
                                     SetOwner{}, kKeep);
              });
    // Each block deletes stored ids, and puts them back untimed.
    AddFamily("delete.stored_ids", sizes, all,
              [](Workload& workload)
              {
                  return OwnerWrites(workload, workload.ScratchOwners(), workload.ShuffledIds(),
                                     DeleteOwner{}, kRestore);
              });
    AddFamily("get.hit.occupant_cache", sizes, all,
              [](Workload& workload) { return OtherGets(workload, workload.Occupants()); });
    AddFamily("get.hit.version_cache", sizes, all,
              [](Workload& workload) { return OtherGets(workload, workload.Versions()); });
    AddFamily("get.hit.edit_privilege_cache", sizes, all,
              [](Workload& workload) { return OtherGets(workload, workload.EditPrivileges()); });
}

} // namespace zavo::bench
