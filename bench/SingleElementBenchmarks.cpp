// Single-element Get, Set and Delete of the module through its interface, beside the ABI
// floor and the same work inlined on a bare map of the same entries; and, in the "context."
// families, that bare map beside the owner table in other containers.

#include "Suite.h"

#include <algorithm>
#include <string>
#include <type_traits>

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

/// Get of the id: through the interface, or inlined on a map, answering the interface's
/// not-found value for an id the map does not hold.
template <class Interface> struct GetValue
{
    static void OnCache(Interface& cache, const ElementId& id)
    {
        benchmark::DoNotOptimize(cache.Get(id));
    }
    template <class Map, class Key>
    static void OnMap(Map& table, const Key& key, const ElementId& /*id*/)
    {
        const auto found = table.find(key);
        benchmark::DoNotOptimize(found == table.end() ? kNotFound<Interface> : found->second);
    }
};
template <class Interface> constexpr GetValue<Interface> kGet{};
constexpr auto kGetOwner = kGet<IElementOwnerManager>;

/// Set of the id's owner: through the interface, or inlined on a map.
struct SetOwner
{
    static void OnCache(IElementOwnerManager& cache, const ElementId& id)
    {
        cache.Set(id, OwnerOf(id));
    }
    template <class Map, class Key>
    static void OnMap(Map& table, const Key& key, const ElementId& id)
    {
        table.insert_or_assign(key, OwnerOf(id));
    }
};

struct DeleteOwner
{
    static void OnCache(IElementOwnerManager& cache, const ElementId& id) { cache.Delete(id); }
    template <class Map, class Key>
    static void OnMap(Map& table, const Key& key, const ElementId& /*id*/)
    {
        table.erase(key);
    }
};

constexpr auto kErase = [](auto& table, const auto& key, const ElementId& /*id*/)
{ table.erase(key); };
constexpr auto kRestore = [](auto& table, const auto& key, const ElementId& id)
{ table.insert_or_assign(key, OwnerOf(id)); };
constexpr auto kKeep = [](auto& /*table*/, const auto& /*key*/, const ElementId& /*id*/) {};

/// `operation` on each id of a block through `cache`'s interface, then `undo(table, id, id)`
/// on each, untimed, on the table that GetAll gives.
template <class Interface, class Operation, class Undo>
Run ThroughInterface(const char* name, Interface& cache, const IdBlocks& blocks,
                     Operation operation, Undo undo, double warnings = 0)
{
    Interface& opaque = Opaque(cache);
    auto& table = cache.GetAll();
    return {name,
            IdBlock(
                blocks.ids, blocks.size, blocks.cursor,
                [&opaque, operation](const ElementId& id) { operation.OnCache(opaque, id); },
                [&table, undo](const ElementId& id) { undo(table, id, id); }),
            warnings};
}

/// `operation` on each id of a block inlined on `table`, keyed by `keyOf(id)`, then
/// `undo(table, key, id)` on each, untimed.
template <class Table, class KeyOf, class Operation, class Undo>
Run Inlined(const char* name, Table& table, KeyOf keyOf, const IdBlocks& blocks,
            Operation operation, Undo undo)
{
    return {name, IdBlock(
                      blocks.ids, blocks.size, blocks.cursor,
                      [&table, keyOf, operation](const ElementId& id)
                      { operation.OnMap(table, keyOf(id), id); },
                      [&table, keyOf, undo](const ElementId& id) { undo(table, keyOf(id), id); })};
}

/// The operation on the module's cache (`warnings` per operation), the floor's and the bare
/// map of `tables`.
template <class Interface, class Operation, class Undo>
PairedCase OnCaches(Workload& workload, CacheTables<Interface>& tables,
                    const std::vector<ElementId>& ids, Operation operation, Undo undo,
                    double warnings = 0)
{
    const IdBlocks blocks{ids, BlockSize(workload.Size())};
    return {static_cast<double>(blocks.size),
            {ThroughInterface(run::kModule, *tables.module, blocks, operation, undo, warnings),
             ThroughInterface(run::kFloor, *tables.floor, blocks, operation, undo),
             Inlined(run::kBare, tables.bare, kSameId, blocks, operation, undo)}};
}

/// The operation on the bare owner map `bare` and on the owner table in other containers,
/// keyed by the id's value.
template <class Operation, class Undo>
PairedCase OnContainers(Workload& workload, ElementMap<long long>& bare,
                        const std::vector<ElementId>& ids, Operation operation, Undo undo)
{
    const IdBlocks blocks{ids, BlockSize(workload.Size())};
    std::vector<Run> runs{
        Inlined(run::kBare, bare, kSameId, blocks, operation, undo),
        Inlined(run::kStdHash, workload.StdHashOwners(), kIdValue, blocks, operation, undo)};
#if ZAVO_BENCH_HAVE_ABSL
    runs.push_back(Inlined(run::kAbsl, workload.AbslOwners(), kIdValue, blocks, operation, undo));
#endif
    return {static_cast<double>(blocks.size), std::move(runs)};
}

using TablesOf = CacheTables<IElementOwnerManager>& (Workload::*)();
using IdsOf = const std::vector<ElementId>& (Workload::*)();

/// The family `name` of the operation on the owner tables, and its twin "context.<name>".
template <class Operation, class Undo>
void AddOwnerFamilies(const std::string& name, const SuiteSizes& sizes, std::int64_t all,
                      TablesOf tables, IdsOf ids, Operation operation, Undo undo)
{
    AddFamily(
        name, sizes, all,
        [=](Workload& workload)
        { return OnCaches(workload, (workload.*tables)(), (workload.*ids)(), operation, undo); });
    AddFamily("context." + name, sizes, all,
              [=](Workload& workload) {
                  return OnContainers(workload, (workload.*tables)().bare, (workload.*ids)(),
                                      operation, undo);
              });
}

/// Registers the family "get.hit.<kind>_cache" of Get hits on the tables of the kind of
/// `Interface`.
template <class Interface> void AddGetHits(const SuiteSizes& sizes, std::int64_t all)
{
    AddFamily(CacheFamily<Interface>("get.hit."), sizes, all,
              [](Workload& workload)
              {
                  return OnCaches(workload, workload.Tables<Interface>(), workload.ShuffledIds(),
                                  kGet<Interface>, kKeep);
              });
}

} // namespace

void RegisterSingleElementCases(const SuiteSizes& sizes)
{
    const std::int64_t all =
        sizes.sizes.empty() ? 0 : *std::max_element(sizes.sizes.begin(), sizes.sizes.end());
    AddOwnerFamilies("get.hit", sizes, all, &Workload::Owners, &Workload::ShuffledIds, kGetOwner,
                     kKeep);
    AddOwnerFamilies("get.miss", sizes, all, &Workload::Owners, &Workload::AbsentIds, kGetOwner,
                     kKeep);
    // The module warns of each invalid id, work that the floor and the bare map do not do.
    AddFamily("get.invalid_id_warns", sizes, all,
              [](Workload& workload) {
                  return OnCaches(workload, workload.Owners(), workload.InvalidIds(), kGetOwner,
                                  kKeep, 1);
              });
    // Fresh ids in rotating blocks: each block inserts ids that no block has inserted just
    // before, and is removed again, untimed, so that the table stays at its size.
    AddOwnerFamilies("set.insert_fresh_ids", sizes, all, &Workload::ScratchOwners,
                     &Workload::AbsentIds, SetOwner{}, kErase);
    AddOwnerFamilies("set.replace", sizes, all, &Workload::Owners, &Workload::ShuffledIds,
                     SetOwner{}, kKeep);
    // Each block deletes stored ids, and puts them back untimed.
    AddOwnerFamilies("delete.stored_ids", sizes, all, &Workload::ScratchOwners,
                     &Workload::ShuffledIds, DeleteOwner{}, kRestore);
    // Every other kind's Get hits; the owner cache's are "get.hit".
    kinds::ForEachType<kinds::CacheInterfaces>(
        [&]<class Interface>(std::type_identity<Interface>)
        {
            if constexpr (!std::is_same_v<Interface, IElementOwnerManager>)
            {
                AddGetHits<Interface>(sizes, all);
            }
        });
}

} // namespace zavo::bench
