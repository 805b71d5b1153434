// Single-element Get, Set and Delete of the module through its interface, beside the ABI
// floor and the same work inlined on a bare map of the same entries; and, in the "context."
// families, that bare map beside the owner table in other containers.

#include "Suite.h"

#include <algorithm>
#include <string>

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

/// The ids of a case's blocks: each block the next `size` of `ids`, from a cursor that the
/// case's runs share.
struct IdBlocks
{
    const std::vector<ElementId>& ids;
    std::size_t size;
    Cursor cursor = NewCursor();
};

constexpr auto kSameId = [](const ElementId& id) { return id; };
constexpr auto kIdValue = [](const ElementId& id) { return id.AsInt64(); };

/// Finds each id in `map`, inlined, keyed by `keyOf(id)`.
template <class Map, class KeyOf>
Run MapGets(const char* name, const Map& map, KeyOf keyOf, const IdBlocks& blocks)
{
    return {name, IdBlock(
                      blocks.ids, blocks.size, blocks.cursor,
                      [&map, keyOf](const ElementId& id)
                      { benchmark::DoNotOptimize(FindOr(map, keyOf(id), -1LL)); },
                      kNoUndo)};
}

/// Get of each query on the owner tables; `warnings` the module's per query.
PairedCase OwnerGets(Workload& workload, const std::vector<ElementId>& queries, double warnings)
{
    const IElementOwnerManager& cache = Opaque(*workload.Owners().module);
    const IElementOwnerManager& floor = Opaque(*workload.Owners().floor);
    const IdBlocks blocks{queries, BlockSize(workload.Size())};
    return {
        static_cast<double>(blocks.size),
        {{run::kModule,
          IdBlock(
              queries, blocks.size, blocks.cursor,
              [&cache](const ElementId& id) { benchmark::DoNotOptimize(cache.Get(id)); }, kNoUndo),
          warnings},
         {run::kFloor,
          IdBlock(
              queries, blocks.size, blocks.cursor,
              [&floor](const ElementId& id) { benchmark::DoNotOptimize(floor.Get(id)); }, kNoUndo)},
         MapGets(run::kBare, workload.Owners().bare, kSameId, blocks)}};
}

/// Get of each query on the owner table in other containers, beside the bare map.
PairedCase ContainerGets(Workload& workload, const std::vector<ElementId>& queries)
{
    const IdBlocks blocks{queries, BlockSize(workload.Size())};
    std::vector<Run> runs{MapGets(run::kBare, workload.Owners().bare, kSameId, blocks),
                          MapGets(run::kStdHash, workload.StdHashOwners(), kIdValue, blocks)};
#if ZAVO_BENCH_HAVE_ABSL
    runs.push_back(MapGets(run::kAbsl, workload.AbslOwners(), kIdValue, blocks));
#endif
    return {static_cast<double>(blocks.size), std::move(runs)};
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

/// `Write` on each id of a block inlined on `map`, keyed by `keyOf(id)`, then `undo(map, key,
/// id)` on each, untimed.
template <class Map, class KeyOf, class Write, class Undo>
Run MapWrites(const char* name, Map& map, KeyOf keyOf, const IdBlocks& blocks, Write write,
              Undo undo)
{
    return {name, IdBlock(
                      blocks.ids, blocks.size, blocks.cursor,
                      [&map, keyOf, write](const ElementId& id) { write.map(map, keyOf(id), id); },
                      [&map, keyOf, undo](const ElementId& id) { undo(map, keyOf(id), id); })};
}

/// `Write` on each id of a block, then its undo, untimed, on the owner tables: through the
/// interface on the module's cache and the floor's (undone through GetAll), and inlined on
/// the bare map.
template <class Write, class Undo>
PairedCase OwnerWrites(Workload& workload, CacheTables<IElementOwnerManager>& tables,
                       const std::vector<ElementId>& ids, Write write, Undo undo)
{
    IElementOwnerManager& cache = Opaque(*tables.module);
    IElementOwnerManager& floor = Opaque(*tables.floor);
    ElementMap<long long>& moduleMap = tables.module->GetAll();
    ElementMap<long long>& floorMap = tables.floor->GetAll();
    const IdBlocks blocks{ids, BlockSize(workload.Size())};
    return {
        static_cast<double>(blocks.size),
        {{run::kModule, IdBlock(
                            ids, blocks.size, blocks.cursor,
                            [&cache, write](const ElementId& id) { write.interface(cache, id); },
                            [&moduleMap, undo](const ElementId& id) { undo(moduleMap, id, id); })},
         {run::kFloor, IdBlock(
                           ids, blocks.size, blocks.cursor,
                           [&floor, write](const ElementId& id) { write.interface(floor, id); },
                           [&floorMap, undo](const ElementId& id) { undo(floorMap, id, id); })},
         MapWrites(run::kBare, tables.bare, kSameId, blocks, write, undo)}};
}

/// The same writes inlined on the owner table in other containers, beside the bare map.
template <class Write, class Undo>
PairedCase ContainerWrites(Workload& workload, CacheTables<IElementOwnerManager>& tables,
                           const std::vector<ElementId>& ids, Write write, Undo undo)
{
    const IdBlocks blocks{ids, BlockSize(workload.Size())};
    std::vector<Run> runs{
        MapWrites(run::kBare, tables.bare, kSameId, blocks, write, undo),
        MapWrites(run::kStdHash, workload.StdHashOwners(), kIdValue, blocks, write, undo)};
#if ZAVO_BENCH_HAVE_ABSL
    runs.push_back(MapWrites(run::kAbsl, workload.AbslOwners(), kIdValue, blocks, write, undo));
#endif
    return {static_cast<double>(blocks.size), std::move(runs)};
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

using IdsOf = const std::vector<ElementId>& (Workload::*)();
using TablesOf = CacheTables<IElementOwnerManager>& (Workload::*)();

/// A family of Gets of `ids` on the owner tables, and its twin "context.<name>" on the
/// other containers.
void AddGetFamilies(const std::string& name, const SuiteSizes& sizes, std::int64_t all, IdsOf ids)
{
    AddFamily(name, sizes, all,
              [ids](Workload& workload) { return OwnerGets(workload, (workload.*ids)(), 0); });
    AddFamily("context." + name, sizes, all,
              [ids](Workload& workload) { return ContainerGets(workload, (workload.*ids)()); });
}

/// A family of writes of `ids` on `tables`, and its twin "context.<name>" on the other
/// containers.
template <class Write, class Undo>
void AddWriteFamilies(const std::string& name, const SuiteSizes& sizes, std::int64_t all,
                      TablesOf tables, IdsOf ids, Write write, Undo undo)
{
    AddFamily(
        name, sizes, all,
        [=](Workload& workload)
        { return OwnerWrites(workload, (workload.*tables)(), (workload.*ids)(), write, undo); });
    AddFamily("context." + name, sizes, all,
              [=](Workload& workload) {
                  return ContainerWrites(workload, (workload.*tables)(), (workload.*ids)(), write,
                                         undo);
              });
}

} // namespace

void RegisterSingleElementCases(const SuiteSizes& sizes)
{
    const std::int64_t all =
        sizes.sizes.empty() ? 0 : *std::max_element(sizes.sizes.begin(), sizes.sizes.end());
    AddGetFamilies("get.hit", sizes, all, &Workload::ShuffledIds);
    AddGetFamilies("get.miss", sizes, all, &Workload::AbsentIds);
    // The module warns of each invalid id, work that the floor and the bare map do not do.
    AddFamily("get.invalid_id_warns", sizes, all,
              [](Workload& workload) { return OwnerGets(workload, workload.InvalidIds(), 1); });
    // Fresh ids in rotating blocks: each block inserts ids that no block has inserted just
    // before, and is removed again, untimed, so that the table stays at its size.
    AddWriteFamilies("set.insert_fresh_ids", sizes, all, &Workload::ScratchOwners,
                     &Workload::AbsentIds, SetOwner{}, kErase);
    AddWriteFamilies("set.replace", sizes, all, &Workload::Owners, &Workload::ShuffledIds,
                     SetOwner{}, kKeep);
    // Each block deletes stored ids, and puts them back untimed.
    AddWriteFamilies("delete.stored_ids", sizes, all, &Workload::ScratchOwners,
                     &Workload::ShuffledIds, DeleteOwner{}, kRestore);
    AddFamily("get.hit.occupant_cache", sizes, all,
              [](Workload& workload) { return OtherGets(workload, workload.Occupants()); });
    AddFamily("get.hit.version_cache", sizes, all,
              [](Workload& workload) { return OtherGets(workload, workload.Versions()); });
    AddFamily("get.hit.edit_privilege_cache", sizes, all,
              [](Workload& workload) { return OtherGets(workload, workload.EditPrivileges()); });
}

} // namespace zavo::bench
