// Single-element Get, Set and Delete: the module's call through the interface against the
// same work on the cache's own map (reached through GetAll, so that both walk the very same
// nodes), and on the other containers for context.

#include "Cases.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <span>
#include <utility>

namespace zavo::bench
{
namespace
{

using Clock = std::chrono::steady_clock;

// Ids inserted or deleted per timed block: enough to make the block's two clock reads
// negligible, few enough that the table stays at its size.
constexpr std::size_t kBlockIds = 1000;

std::size_t BlockSize(std::size_t size)
{
    return std::min(kBlockIds, size / 2);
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

// Ids per timed block of a paired query case. The two runs of a pair take turns over the
// query list, so a block is at most half of the shortest list (the 1,024 invalid ids).
constexpr std::size_t kQueryBlockIds = 500;

std::size_t QueryBlockSize(std::size_t size)
{
    return std::min(kQueryBlockIds, size / 2);
}

/// A run that does `operation` on the next block of `queries`, timed. The two runs of a
/// pair share `cursor` and so take turns over the list: neither meets ids that the other
/// has just brought into the processor's caches.
template <class Operation>
TimedRun QueryBlockRun(const std::vector<ElementId>& queries, std::size_t blockSize,
                       const std::shared_ptr<std::size_t>& cursor, Operation operation)
{
    return [&queries, blockSize, cursor, operation]
    {
        const std::span<const ElementId> block(queries.data() + *cursor, blockSize);
        *cursor = *cursor + 2 * blockSize > queries.size() ? 0 : *cursor + blockSize;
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
            NoCleanUp);
    };
}

/// A paired case over blocks of `queries`: `bind(workload)` gives the module's operation
/// and the bare one, as a pair, once the workload exists.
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
            const auto cursor = std::make_shared<std::size_t>(0);
            return PairedRuns{QueryBlockRun(list, blockSize, cursor, moduleOperation),
                              QueryBlockRun(list, blockSize, cursor, bareOperation)};
        },
        moduleWarningsPerOperation);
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

/// Inserts `fresh` (timed), then removes it again (untimed), per iteration.
template <class Insert, class Erase>
void InsertBlocks(benchmark::State& state, std::span<const ElementId> fresh, Insert insert,
                  Erase erase)
{
    for (auto _ : state)
    {
        const auto start = Clock::now();
        for (const ElementId& id : fresh)
        {
            insert(id);
        }
        const auto stop = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        for (const ElementId& id : fresh)
        {
            erase(id);
        }
    }
    SetOperationsPerIteration(state, static_cast<double>(fresh.size()));
}

/// Deletes one block of `stored` (timed), then restores it (untimed), per iteration; the
/// blocks go round the whole list.
template <class Delete, class Restore>
void DeleteBlocks(benchmark::State& state, const std::vector<ElementId>& stored,
                  std::size_t blockSize, Delete erase, Restore restore)
{
    std::size_t first = 0;
    for (auto _ : state)
    {
        const std::span<const ElementId> block(stored.data() + first, blockSize);
        const auto start = Clock::now();
        for (const ElementId& id : block)
        {
            erase(id);
        }
        const auto stop = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        for (const ElementId& id : block)
        {
            restore(id);
        }
        first += blockSize;
        if (first + blockSize > stored.size())
        {
            first = 0;
        }
    }
    SetOperationsPerIteration(state, static_cast<double>(blockSize));
}

template <class Value, class Map> Value FindOr(const Map& map, std::int64_t key, Value notFound)
{
    const auto found = map.find(key);
    return found == map.end() ? notFound : found->second;
}

template <class Value>
Value FindOr(const ElementMap<Value>& map, const ElementId& key, Value notFound)
{
    const auto found = map.find(key);
    return found == map.end() ? notFound : found->second;
}

/// The three Get cases of the owner cache, with context containers.
void RegisterOwnerGet(const std::string& key, IdKind kind, std::size_t size,
                      const std::vector<ElementId>& (Workload::*queries)(),
                      double warningsPerOperation)
{
    const char* ids = IdKindName(kind);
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
    AddVariant(key, ids, size, variant::kStdHash, Timing::Loop,
               [kind, size, queries](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   const StdHashMap& map = workload.StdHashOwners();
                   PerQuery(state, (workload.*queries)(),
                            [&map](const ElementId& id)
                            { benchmark::DoNotOptimize(FindOr(map, id.AsInt64(), -1LL)); });
               });
#if ZAVO_BENCH_HAVE_ABSL
    AddVariant(key, ids, size, variant::kAbsl, Timing::Loop,
               [kind, size, queries](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   const AbslMap& map = workload.AbslOwners();
                   PerQuery(state, (workload.*queries)(),
                            [&map](const ElementId& id)
                            { benchmark::DoNotOptimize(FindOr(map, id.AsInt64(), -1LL)); });
               });
#endif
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
    const char* ids = IdKindName(kind);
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
    AddVariant(key, ids, size, variant::kStdHash, Timing::Loop,
               [kind, size](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   StdHashMap& map = workload.StdHashOwners();
                   PerQuery(state, workload.ShuffledIds(),
                            [&map](const ElementId& id)
                            { map.insert_or_assign(id.AsInt64(), OwnerOf(id)); });
               });
#if ZAVO_BENCH_HAVE_ABSL
    AddVariant(key, ids, size, variant::kAbsl, Timing::Loop,
               [kind, size](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   AbslMap& map = workload.AbslOwners();
                   PerQuery(state, workload.ShuffledIds(),
                            [&map](const ElementId& id)
                            { map.insert_or_assign(id.AsInt64(), OwnerOf(id)); });
               });
#endif
}

void RegisterSetInsert(IdKind kind, std::size_t size)
{
    const std::string& key = DescribeCase("set.insert", "Set (insert)", Target::SingleElement);
    const char* ids = IdKindName(kind);
    const std::size_t blockSize = BlockSize(size);
    auto fresh = [blockSize](Workload& workload)
    { return std::span<const ElementId>(workload.AbsentIds()).first(blockSize); };
    // Both insert the same fresh ids into the same table, and remove them again untimed.
    AddPairedVariants(key, ids, size, static_cast<double>(blockSize),
                      [kind, size, fresh]
                      {
                          Workload& workload = Workload::Get(kind, size);
                          IElementOwnerManager& cache =
                              Opaque<IElementOwnerManager>(workload.ScratchOwners());
                          ElementMap<long long>& map = workload.ScratchOwners().GetAll();
                          const std::span<const ElementId> block = fresh(workload);
                          auto erase = [&map, block](Nothing /*unused*/)
                          {
                              for (const ElementId& id : block)
                              {
                                  map.erase(id);
                              }
                          };
                          return PairedRuns{[&cache, block, erase]
                                            {
                                                return TimeOnce(
                                                    NoPreparation,
                                                    [&cache, block](Nothing /*unused*/)
                                                    {
                                                        for (const ElementId& id : block)
                                                        {
                                                            cache.Set(id, OwnerOf(id));
                                                        }
                                                        return Nothing{};
                                                    },
                                                    erase);
                                            },
                                            [&map, block, erase]
                                            {
                                                return TimeOnce(
                                                    NoPreparation,
                                                    [&map, block](Nothing /*unused*/)
                                                    {
                                                        for (const ElementId& id : block)
                                                        {
                                                            map.insert_or_assign(id, OwnerOf(id));
                                                        }
                                                        return Nothing{};
                                                    },
                                                    erase);
                                            }};
                      });
    AddVariant(key, ids, size, variant::kStdHash, Timing::Manual,
               [kind, size, fresh](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   StdHashMap& map = workload.StdHashOwners();
                   InsertBlocks(
                       state, fresh(workload),
                       [&map](const ElementId& id)
                       { map.insert_or_assign(id.AsInt64(), OwnerOf(id)); },
                       [&map](const ElementId& id) { map.erase(id.AsInt64()); });
               });
#if ZAVO_BENCH_HAVE_ABSL
    AddVariant(key, ids, size, variant::kAbsl, Timing::Manual,
               [kind, size, fresh](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   AbslMap& map = workload.AbslOwners();
                   InsertBlocks(
                       state, fresh(workload),
                       [&map](const ElementId& id)
                       { map.insert_or_assign(id.AsInt64(), OwnerOf(id)); },
                       [&map](const ElementId& id) { map.erase(id.AsInt64()); });
               });
#endif
}

/// A run that deletes the next block of `stored` with `erase`, timed, and restores it
/// untimed; successive runs go round the whole list.
template <class Erase>
TimedRun DeleteBlockRun(const std::vector<ElementId>& stored, std::size_t blockSize,
                        ElementMap<long long>& map, Erase erase)
{
    auto first = std::make_shared<std::size_t>(0);
    return [&stored, blockSize, &map, erase, first]
    {
        const std::span<const ElementId> block(stored.data() + *first, blockSize);
        *first = *first + 2 * blockSize > stored.size() ? 0 : *first + blockSize;
        return TimeOnce(
            NoPreparation,
            [block, erase](Nothing /*unused*/)
            {
                for (const ElementId& id : block)
                {
                    erase(id);
                }
                return Nothing{};
            },
            [block, &map](Nothing /*unused*/)
            {
                for (const ElementId& id : block)
                {
                    map.insert_or_assign(id, OwnerOf(id));
                }
            });
    };
}

void RegisterDelete(IdKind kind, std::size_t size)
{
    const std::string& key = DescribeCase("delete", "Delete", Target::SingleElement);
    const char* ids = IdKindName(kind);
    AddPairedVariants(
        key, ids, size, static_cast<double>(BlockSize(size)),
        [kind, size]
        {
            Workload& workload = Workload::Get(kind, size);
            IElementOwnerManager& cache = Opaque<IElementOwnerManager>(workload.ScratchOwners());
            ElementMap<long long>& map = workload.ScratchOwners().GetAll();
            const std::vector<ElementId>& stored = workload.ShuffledIds();
            return PairedRuns{DeleteBlockRun(stored, BlockSize(size), map,
                                             [&cache](const ElementId& id) { cache.Delete(id); }),
                              DeleteBlockRun(stored, BlockSize(size), map,
                                             [&map](const ElementId& id) { map.erase(id); })};
        });
    AddVariant(key, ids, size, variant::kStdHash, Timing::Manual,
               [kind, size](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   StdHashMap& map = workload.StdHashOwners();
                   DeleteBlocks(
                       state, workload.ShuffledIds(), BlockSize(size),
                       [&map](const ElementId& id) { map.erase(id.AsInt64()); },
                       [&map](const ElementId& id)
                       { map.insert_or_assign(id.AsInt64(), OwnerOf(id)); });
               });
#if ZAVO_BENCH_HAVE_ABSL
    AddVariant(key, ids, size, variant::kAbsl, Timing::Manual,
               [kind, size](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   AbslMap& map = workload.AbslOwners();
                   DeleteBlocks(
                       state, workload.ShuffledIds(), BlockSize(size),
                       [&map](const ElementId& id) { map.erase(id.AsInt64()); },
                       [&map](const ElementId& id)
                       { map.insert_or_assign(id.AsInt64(), OwnerOf(id)); });
               });
#endif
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
    AddVariant(key, ids, size, variant::kStdHash, Timing::Loop,
               [kind, size, queries](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   const StdHashMap& map = workload.StdHashOwners();
                   ChainedQueries(state, (workload.*queries)(),
                                  [&map](const ElementId& id)
                                  { return FindOr(map, id.AsInt64(), -1LL); });
               });
#if ZAVO_BENCH_HAVE_ABSL
    AddVariant(key, ids, size, variant::kAbsl, Timing::Loop,
               [kind, size, queries](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   const AbslMap& map = workload.AbslOwners();
                   ChainedQueries(state, (workload.*queries)(),
                                  [&map](const ElementId& id)
                                  { return FindOr(map, id.AsInt64(), -1LL); });
               });
#endif
}

IElementOccupantManager& OccupantsOf(Workload& workload)
{
    return workload.Occupants();
}
IElementVersionManager& VersionsOf(Workload& workload)
{
    return workload.Versions();
}
IElementEditPrivilegeManager& EditPrivilegesOf(Workload& workload)
{
    return workload.EditPrivileges();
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
