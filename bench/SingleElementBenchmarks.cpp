// Single-element Get, Set and Delete: the module's call through the interface against the
// same work on the cache's own map (reached through GetAll, so that both walk the very same
// nodes), and on the other containers for context.

#include "Cases.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

namespace zavo::bench
{
namespace
{

// Ids inserted or deleted per timed block: enough to make the block's two clock reads
// negligible, few enough that the table stays at its size.
constexpr std::size_t kBlockIds = 1000;

std::size_t BlockSize(std::size_t size)
{
    return std::min(kBlockIds, size / 2);
}

// Ids per timed block of a paired query case. The two runs of a pair take turns over the
// query list, so a block is at most half of the shortest list (the 1,024 invalid ids).
constexpr std::size_t kQueryBlockIds = 500;

std::size_t QueryBlockSize(std::size_t size)
{
    return std::min(kQueryBlockIds, size / 2);
}

std::shared_ptr<std::size_t> NewCursor()
{
    return std::make_shared<std::size_t>(0);
}

/// What a run does to undo nothing.
constexpr auto kNoUndo = [](const ElementId& /*id*/) {};

/// A run over the next block of `ids`: `operation` on each id of the block, timed, then
/// `undo` on each, untimed. Runs that share `cursor` take turns over the list, so neither
/// meets ids that the other has just brought into the processor's caches; a list of one
/// block is that block every time.
template <class Operation, class Undo>
TimedRun BlockRun(std::span<const ElementId> ids, std::size_t blockSize,
                  std::shared_ptr<std::size_t> cursor, Operation operation, Undo undo)
{
    return [ids, blockSize, cursor = std::move(cursor), operation, undo]
    {
        const std::span<const ElementId> block = ids.subspan(*cursor, blockSize);
        *cursor = *cursor + 2 * blockSize > ids.size() ? 0 : *cursor + blockSize;
        return TimeOnce(
            NoPreparation,
            [block, operation](Nothing /*unused*/)
            {
                for (const ElementId& id : block)
                {
                    operation(id);
                }
                return Nothing{};
            },
            [block, undo](Nothing /*unused*/)
            {
                for (const ElementId& id : block)
                {
                    undo(id);
                }
            });
    };
}

/// A paired case over blocks of `queries` taken in turn: `bind(workload)` gives the
/// module's operation and the bare one, as a pair, once the workload exists.
template <class Bind>
void AddPairedQueries(const std::string& key, IdKind kind, std::size_t size,
                      const std::vector<ElementId>& (Workload::*queries)(), Bind bind,
                      double moduleWarningsPerOperation = 0)
{
    const std::size_t blockSize = QueryBlockSize(size);
    AddPairedVariants(
        key, IdKindName(kind), size, static_cast<double>(blockSize),
        [kind, size, queries, bind, blockSize]
        {
            Workload& workload = Workload::Get(kind, size);
            const std::vector<ElementId>& list = (workload.*queries)();
            const auto [moduleOperation, bareOperation] = bind(workload);
            const auto cursor = NewCursor();
            return PairedRuns{BlockRun(list, blockSize, cursor, moduleOperation, kNoUndo),
                              BlockRun(list, blockSize, cursor, bareOperation, kNoUndo)};
        },
        moduleWarningsPerOperation);
}

/// One operation per iteration, on the queries in turn.
template <class Operation>
void PerQuery(benchmark::State& state, const std::vector<ElementId>& queries, Operation operation)
{
    std::size_t index = 0;
    for (auto _ : state)
    {
        operation(queries[index]);
        if (++index == queries.size())
        {
            index = 0;
        }
    }
    SetOperationsPerIteration(state, 1);
}

/// One operation per iteration, each on the query that the previous answer leads to: the
/// next index depends on the answer (through an AND with a zero the compiler cannot see),
/// so every lookup waits for the one before, as when a caller uses each answer.
template <class Lookup>
void ChainedQueries(benchmark::State& state, const std::vector<ElementId>& queries, Lookup lookup)
{
    const std::uint64_t zero = OpaqueZero();
    std::size_t index = 0;
    for (auto _ : state)
    {
        const auto answer = lookup(queries[index]);
        index += 1 + (static_cast<std::uint64_t>(answer) & zero);
        if (index == queries.size())
        {
            index = 0;
        }
    }
    // The last index depends on every answer: keeping it keeps every lookup.
    KeepScalar(index);
    SetOperationsPerIteration(state, 1);
}

/// The table's answer for `key`, or `notFound`.
template <class Table, class Key, class Value>
Value FindOr(const Table& table, const Key& key, Value notFound)
{
    const auto found = table.find(key);
    return found == table.end() ? notFound : found->second;
}

/// The three Get cases of the owner cache, with context containers.
void RegisterOwnerGet(const std::string& key, IdKind kind, std::size_t size,
                      const std::vector<ElementId>& (Workload::*queries)(),
                      double warningsPerOperation)
{
    AddPairedQueries(
        key, kind, size, queries,
        [](Workload& workload)
        {
            const IElementOwnerManager& cache = Opaque<IElementOwnerManager>(workload.Owners());
            const ElementMap<long long>& map = workload.Owners().GetAll();
            return std::pair{
                [&cache](const ElementId& id) { benchmark::DoNotOptimize(cache.Get(id)); },
                [&map](const ElementId& id) { benchmark::DoNotOptimize(FindOr(map, id, -1LL)); }};
        },
        warningsPerOperation);
    AddContainerVariants(key, kind, size, Timing::Loop,
                         [queries](benchmark::State& state, Workload& workload, const auto& table)
                         {
                             PerQuery(
                                 state, (workload.*queries)(),
                                 [&table](const ElementId& id)
                                 { benchmark::DoNotOptimize(FindOr(table, id.AsInt64(), -1LL)); });
                         });
}

/// Get hits of one of the other caches, against its own map.
template <class Interface, class Value>
void RegisterOtherGet(const std::string& key, IdKind kind, std::size_t size,
                      Interface& (*cacheOf)(Workload&), Value notFound)
{
    AddPairedQueries(key, kind, size, &Workload::ShuffledIds,
                     [cacheOf, notFound](Workload& workload)
                     {
                         const Interface& cache = Opaque<Interface>(cacheOf(workload));
                         const ElementMap<Value>& map = cacheOf(workload).GetAll();
                         return std::pair{[&cache](const ElementId& id)
                                          { benchmark::DoNotOptimize(cache.Get(id)); },
                                          [&map, notFound](const ElementId& id)
                                          { benchmark::DoNotOptimize(FindOr(map, id, notFound)); }};
                     });
}

void RegisterSetReplace(IdKind kind, std::size_t size)
{
    const std::string& key = DescribeCase("set.replace", "Set (replace)", Target::SingleElement);
    AddPairedQueries(
        key, kind, size, &Workload::ShuffledIds,
        [](Workload& workload)
        {
            IElementOwnerManager& cache = Opaque<IElementOwnerManager>(workload.Owners());
            ElementMap<long long>& map = workload.Owners().GetAll();
            return std::pair{[&cache](const ElementId& id) { cache.Set(id, OwnerOf(id)); },
                             [&map](const ElementId& id)
                             { map.insert_or_assign(id, OwnerOf(id)); }};
        });
    AddContainerVariants(key, kind, size, Timing::Loop,
                         [](benchmark::State& state, Workload& workload, auto& table)
                         {
                             PerQuery(state, workload.ShuffledIds(),
                                      [&table](const ElementId& id)
                                      { table.insert_or_assign(id.AsInt64(), OwnerOf(id)); });
                         });
}

void RegisterSetInsert(IdKind kind, std::size_t size)
{
    const std::string& key = DescribeCase("set.insert", "Set (insert)", Target::SingleElement);
    const std::size_t blockSize = BlockSize(size);
    auto fresh = [blockSize](Workload& workload)
    { return std::span<const ElementId>(workload.AbsentIds()).first(blockSize); };
    // Both insert the same fresh ids into the same table, and remove them again untimed.
    AddPairedVariants(
        key, IdKindName(kind), size, static_cast<double>(blockSize),
        [kind, size, fresh, blockSize]
        {
            Workload& workload = Workload::Get(kind, size);
            IElementOwnerManager& cache = Opaque<IElementOwnerManager>(workload.ScratchOwners());
            ElementMap<long long>& map = workload.ScratchOwners().GetAll();
            auto erase = [&map](const ElementId& id) { map.erase(id); };
            return PairedRuns{
                BlockRun(
                    fresh(workload), blockSize, NewCursor(),
                    [&cache](const ElementId& id) { cache.Set(id, OwnerOf(id)); }, erase),
                BlockRun(
                    fresh(workload), blockSize, NewCursor(),
                    [&map](const ElementId& id) { map.insert_or_assign(id, OwnerOf(id)); }, erase)};
        });
    AddContainerVariants(
        key, kind, size, Timing::Manual,
        [fresh, blockSize](benchmark::State& state, Workload& workload, auto& table)
        {
            RunTimed(state,
                     BlockRun(
                         fresh(workload), blockSize, NewCursor(),
                         [&table](const ElementId& id)
                         { table.insert_or_assign(id.AsInt64(), OwnerOf(id)); },
                         [&table](const ElementId& id) { table.erase(id.AsInt64()); }),
                     static_cast<double>(blockSize));
        });
}

void RegisterDelete(IdKind kind, std::size_t size)
{
    const std::string& key = DescribeCase("delete", "Delete", Target::SingleElement);
    const std::size_t blockSize = BlockSize(size);
    // Each run deletes the next block of the stored ids, timed, and restores it untimed;
    // the module's and the bare run go round the list each on its own.
    AddPairedVariants(
        key, IdKindName(kind), size, static_cast<double>(blockSize),
        [kind, size, blockSize]
        {
            Workload& workload = Workload::Get(kind, size);
            IElementOwnerManager& cache = Opaque<IElementOwnerManager>(workload.ScratchOwners());
            ElementMap<long long>& map = workload.ScratchOwners().GetAll();
            const std::vector<ElementId>& stored = workload.ShuffledIds();
            auto restore = [&map](const ElementId& id) { map.insert_or_assign(id, OwnerOf(id)); };
            return PairedRuns{BlockRun(
                                  stored, blockSize, NewCursor(),
                                  [&cache](const ElementId& id) { cache.Delete(id); }, restore),
                              BlockRun(
                                  stored, blockSize, NewCursor(),
                                  [&map](const ElementId& id) { map.erase(id); }, restore)};
        });
    AddContainerVariants(key, kind, size, Timing::Manual,
                         [blockSize](benchmark::State& state, Workload& workload, auto& table)
                         {
                             RunTimed(state,
                                      BlockRun(
                                          workload.ShuffledIds(), blockSize, NewCursor(),
                                          [&table](const ElementId& id)
                                          { table.erase(id.AsInt64()); },
                                          [&table](const ElementId& id)
                                          { table.insert_or_assign(id.AsInt64(), OwnerOf(id)); }),
                                      static_cast<double>(blockSize));
                         });
}

/// Get hits as a chain of dependent lookups. (Misses make no chain: their answer is always
/// the not-found value, which the processor predicts instead of waiting for it.)
void RegisterChainedGet(const std::string& key, IdKind kind, std::size_t size,
                        const std::vector<ElementId>& (Workload::*queries)())
{
    const char* ids = IdKindName(kind);
    AddVariant(key, ids, size, variant::kModule, Timing::Loop,
               [kind, size, queries](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   const IElementOwnerManager& cache =
                       Opaque<IElementOwnerManager>(workload.Owners());
                   ChainedQueries(state, (workload.*queries)(),
                                  [&cache](const ElementId& id) { return cache.Get(id); });
               });
    AddVariant(key, ids, size, variant::kBare, Timing::Loop,
               [kind, size, queries](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   const ElementMap<long long>& map = workload.Owners().GetAll();
                   ChainedQueries(state, (workload.*queries)(),
                                  [&map](const ElementId& id) { return FindOr(map, id, -1LL); });
               });
    AddContainerVariants(key, kind, size, Timing::Loop,
                         [queries](benchmark::State& state, Workload& workload, const auto& table)
                         {
                             ChainedQueries(state, (workload.*queries)(),
                                            [&table](const ElementId& id)
                                            { return FindOr(table, id.AsInt64(), -1LL); });
                         });
}

} // namespace

void RegisterSingleElementCases(std::size_t size)
{
    for (const IdKind kind : {IdKind::Dense, IdKind::Scattered})
    {
        RegisterOwnerGet(DescribeCase("get.hit", "Get (hit)", Target::SingleElement), kind, size,
                         &Workload::ShuffledIds, 0);
        RegisterOwnerGet(DescribeCase("get.miss", "Get (miss)", Target::SingleElement), kind, size,
                         &Workload::AbsentIds, 0);
        RegisterChainedGet(DescribeCase("get.hit.chained", "Get (hit), each waiting for the last",
                                        Target::SingleElement),
                           kind, size, &Workload::ShuffledIds);
        RegisterOwnerGet(
            // No target: the module issues a warning here, work the bare map does not do.
            DescribeCase("get.invalid", "Get (invalid id, warning)", Target::None), kind, size,
            &Workload::InvalidIds, 1);
        RegisterSetInsert(kind, size);
        RegisterSetReplace(kind, size);
        RegisterDelete(kind, size);
        RegisterOtherGet(
            DescribeCase("get.hit.occupant", "Get (hit), occupant cache", Target::SingleElement),
            kind, size, &OccupantsOf, -1LL);
        RegisterOtherGet(
            DescribeCase("get.hit.version", "Get (hit), version cache", Target::SingleElement),
            kind, size, &VersionsOf, -1);
        RegisterOtherGet(
            DescribeCase("get.hit.edit", "Get (hit), edit-privilege cache", Target::SingleElement),
            kind, size, &EditPrivilegesOf, false);
    }
}

} // namespace zavo::bench
