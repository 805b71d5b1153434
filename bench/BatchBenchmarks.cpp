// Batch Set, Delete and Get through the interface, beside the ABI floor's batch forms and a
// bare loop doing the same work on an ElementMap. Every block works on a whole table of the
// case's size; only the operation itself is timed.

#include "Suite.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zavo::bench
{
namespace
{

/// A block that times `work(prepared)` once.
template <class Prepare, class Work, class CleanUp>
TimedBlock Once(Prepare prepare, Work work, CleanUp cleanUp)
{
    // The closure holds its own copies of the three callables, so the block can run long after the
    // call that built it has returned. Whatever those callables capture by reference is not copied
    // and must outlive every run of the block.
    return [prepare, work, cleanUp] { return TimeOnce(prepare, work, cleanUp); };
}

/// Sets every entry of `source` into a new empty table made by `make`.
template <class Make, class Fill> TimedBlock IntoNew(Make make, Fill fill)
{
    // Assigning an empty value in the clean-up keeps the release of the filled table out of the
    // measured time; for a unique_ptr it destroys the cache it owns. Each block therefore starts
    // from a table that `make` has just built.
    return Once(make, fill, [](auto& table) { table = {}; });
}

// Every variant fills its own new table from the same source map. The two caches take the source
// in one Set call, while the plain maps receive it entry by entry through one shared loop, so
// those differ only in container, key form and reservation.
PairedCase SetIntoEmpty(Workload& workload)
{
    // The source is held by reference here and in the closures below, so the workload must stay
    // alive for as long as the returned case can run.
    const ElementMap<long long>& source = workload.OwnerMap();
    // `keyOf` turns an ElementId into the key type of the target map, which lets one loop serve
    // maps keyed by the id itself and maps keyed by its 64-bit value.
    auto loop = [&source](auto& map, auto keyOf)
    {
        for (const auto& [element, owner] : source)
        {
            map.insert_or_assign(keyOf(element), owner);
        }
    };
    auto sameId = [](const ElementId& id) { return id; };
    auto idValue = [](const ElementId& id) { return id.AsInt64(); };
    // The parameter is the unique_ptr because the work receives exactly what the preparation
    // returned; ownership stays with the block, and Set sees only the interface.
    auto setAll = [&source](std::unique_ptr<IElementOwnerManager>& cache)
    { Opaque(*cache).Set(source); };
    // Construction of each table belongs to the preparation, so the figures cover growth and
    // insertion but not the making of an empty cache or map.
    std::vector<Run> runs{
        {run::kModule, IntoNew(
                           [] {
                               return std::unique_ptr<IElementOwnerManager>(
                                   std::make_unique<ElementOwnerManager>());
                           },
                           setAll)},
        {run::kFloor, IntoNew([] { return MakeFloorOwnerManager(); }, setAll)},
        {run::kBare, IntoNew([] { return ElementMap<long long>(); },
                             [loop, sameId](ElementMap<long long>& map) { loop(map, sameId); })},
        {"bare_reserve", IntoNew([] { return ElementMap<long long>(); },
                                 [loop, sameId, &source](ElementMap<long long>& map)
                                 {
                                     // The reservation is part of the timed work, so its cost
                                     // counts for this variant. Set beside the plain loop, it
                                     // shows what growing step by step adds.
                                     map.reserve(source.size());
                                     loop(map, sameId);
                                 })},
        {run::kStdHash, IntoNew([] { return StdHashMap(); },
                                [loop, idValue](StdHashMap& map) { loop(map, idValue); })},
    };
#if ZAVO_BENCH_HAVE_ABSL
    runs.push_back({run::kAbsl, IntoNew([] { return AbslMap(); },
                                        [loop, idValue](AbslMap& map) { loop(map, idValue); })});
#endif
    // The first value is the number of entries one block handles, not the number of calls: with
    // 1,000 entries it is 1000, although the module does them all in a single Set.
    return {static_cast<double>(workload.Size()), std::move(runs)};
}

/// The module's, the floor's and the bare form of one batch operation, each on its own table
/// that stays: `restore(table)` runs untimed after each block.
template <class Interface, class ThroughInterface, class Bare, class Restore>
PairedCase OnStandingTable(Workload& workload, CacheTables<Interface>& tables,
                           ThroughInterface throughInterface, Bare bare, Restore restore)
{
    // The timed work goes through these interface references, while `restore` works directly on
    // the maps obtained from GetAll below. A restore thus changes the caches' own tables without
    // passing through Set or Delete. All of these are references into `tables`, which must outlive
    // the returned case.
    Interface& cache = Opaque(*tables.module);
    Interface& floor = Opaque(*tables.floor);
    auto& moduleMap = tables.module->GetAll();
    auto& floorMap = tables.floor->GetAll();
    auto& map = tables.bare;
    return {static_cast<double>(workload.Size()),
            {{run::kModule,
              Once(
                  NoPreparation, [&cache, throughInterface](Nothing) { throughInterface(cache); },
                  [&moduleMap, restore](Nothing) { restore(moduleMap); })},
             {run::kFloor,
              Once(
                  NoPreparation, [&floor, throughInterface](Nothing) { throughInterface(floor); },
                  [&floorMap, restore](Nothing) { restore(floorMap); })},
             {run::kBare, Once(
                              NoPreparation, [&map, bare](Nothing) { bare(map); },
                              [&map, restore](Nothing) { restore(map); })}}};
}

// Suits operations that leave the table fit for the next block: a Get that only reads, or a Set
// that writes the same source again. An operation that removes entries needs a real restore
// instead.
constexpr auto kLeave = [](auto& /*table*/) {};

/// The bare form of a batch Get: every valid id with the map's answer, into `result`;
/// answers whether every answer is true.
template <class Value>
bool BareGetInto(const ElementMap<Value>& map, const std::vector<ElementId>& list,
                 ElementMap<Value>& result, Value notFound)
{
    // Starts true, so an empty list, or one holding nothing but negative ids, answers true and
    // adds nothing to `result`.
    bool all = true;
    for (const ElementId& id : list)
    {
        // A negative id is skipped altogether: it gets no entry and does not influence the answer.
        // With the list 5, -1, 9, a map holding only 5 as true, and `notFound` false, the result
        // is 5 true and 9 false, and the function returns false.
        if (id.AsInt64() < 0)
        {
            continue;
        }
        const auto found = map.find(id);
        const Value answer = found == map.end() ? notFound : found->second;
        // A missing id is stored with `notFound` rather than left out. An id listed twice just
        // overwrites its entry with the same answer.
        result.insert_or_assign(id, answer);
        // The cast gives a useful answer only where `notFound` converts to false. With -1 as
        // `notFound` a miss counts as true, so the owner case ignores the returned value.
        all = all && static_cast<bool>(answer);
    }
    return all;
}

/// Times a filling batch Get into a caller's map that is new and empty in every block.
template <class Interface> PairedCase FillingGet(Workload& workload, CacheTables<Interface>& tables)
{
    using Value = typename CacheTables<Interface>::Value;
    const std::vector<ElementId>& list = workload.ShuffledIds();
    const Interface& cache = Opaque(*tables.module);
    const Interface& floor = Opaque(*tables.floor);
    const ElementMap<Value>& map = tables.bare;
    auto fresh = [] { return ElementMap<Value>(); };
    // Swapping with an empty temporary hands the storage to that temporary, which frees it at the
    // end of the statement. A plain clear could keep capacity in the map.
    auto release = [](ElementMap<Value>& result) { ElementMap<Value>().swap(result); };
    // Builds the timed work for either cache from one body. The inner closure refers to the cache
    // and the list, not to `through` itself, so it stays valid after this function returns.
    auto through = [&list](const Interface& face)
    {
        return [&face, &list](ElementMap<Value>& result)
        {
            // The interfaces used here differ in whether this Get returns a value. The test is
            // made at compile time because a void result cannot be passed to KeepScalar; decltype
            // only inspects the call and does not run it.
            if constexpr (std::is_void_v<decltype(face.Get(list, result))>)
            {
                face.Get(list, result);
            }
            else
            {
                KeepScalar(face.Get(list, result));
            }
        };
    };
    return {static_cast<double>(workload.Size()),
            {{run::kModule, Once(fresh, through(cache), release)},
             {run::kFloor, Once(fresh, through(floor), release)},
             {run::kBare, Once(
                              fresh,
                              [&list, &map](ElementMap<Value>& result)
                              { KeepScalar(BareGetInto(map, list, result, kNotFound<Interface>)); },
                              release)}}};
}

/// A filling batch Get of the version cache holding one entry, of a list that is that entry's id
/// as many times as the case's size, into a new map, beside the bare loop: both answer with one
/// entry, and the peak heap counters show what each held to get there.
PairedCase OneIdRepeated(Workload& workload)
{
    const ElementId id = workload.Ids().front();
    auto cache = std::make_shared<ElementVersionManager>();
    cache->Set(id, ValueOf<IElementVersionManager>(id));
    const auto map = std::make_shared<const ElementMap<int>>(cache->GetAll());
    const auto list = std::make_shared<const std::vector<ElementId>>(workload.Size(), id);
    auto fresh = [] { return ElementMap<int>(); };
    auto release = [](ElementMap<int>& result) { ElementMap<int>().swap(result); };
    return {static_cast<double>(workload.Size()),
            {{run::kModule,
              Once(
                  fresh,
                  [cache, list](ElementMap<int>& result)
                  { Opaque(static_cast<IElementVersionManager&>(*cache)).Get(*list, result); },
                  release)},
             {run::kBare, Once(
                              fresh,
                              [map, list](ElementMap<int>& result) {
                                  KeepScalar(BareGetInto(*map, *list, result,
                                                         kNotFound<IElementVersionManager>));
                              },
                              release)}}};
}

/// Whether a batch family also runs at the run's large size (SuiteSizes::largeBatch).
enum class AtLargeBatch
{
    No,
    Yes
};

/// The case of `make` without its floor run, for the run's large size: the targets there are
/// the bare loop's, and a floor block of that many entries takes seconds to show what the
/// floor's row at the largest of the run's sizes shows already.
MakeCase WithoutFloor(MakeCase make)
{
    return [make = std::move(make)](Workload& workload)
    {
        PairedCase paired = make(workload);
        std::erase_if(paired.runs, [](const Run& each) { return each.name == run::kFloor; });
        return paired;
    };
}

/// The least table size whose blocks take tens of milliseconds and more, too few rounds in
/// the run's own minimum time.
constexpr std::int64_t kLongBlocks = 100000;

/// AddFamily, with the batch cases' minimum time when the run sets one for the tables from
/// kLongBlocks entries up; a block of a smaller table takes microseconds, and the run's own
/// minimum time gives it thousands of rounds. Also at the run's large size when `atLarge` says
/// so.
void AddBatchFamily(const std::string& name, const SuiteSizes& sizes, MakeCase make,
                    AtLargeBatch atLarge = AtLargeBatch::No)
{
    SuiteSizes shortBlocks = sizes;
    SuiteSizes longBlocks = sizes;
    std::erase_if(shortBlocks.sizes, [](std::int64_t size) { return size >= kLongBlocks; });
    std::erase_if(longBlocks.sizes, [](std::int64_t size) { return size < kLongBlocks; });
    AddFamily(name, shortBlocks, sizes.largestBatch, make);
    std::vector<benchmark::internal::Benchmark*> families{
        AddFamily(name, longBlocks, sizes.largestBatch, make)};
    if (atLarge == AtLargeBatch::Yes && sizes.largeBatch > sizes.largestBatch)
    {
        SuiteSizes large = sizes;
        large.sizes = {sizes.largeBatch};
        families.push_back(AddFamily(name, large, sizes.largeBatch, WithoutFloor(std::move(make))));
    }
    for (auto* family : families)
    {
        if (family != nullptr && sizes.batchMinSeconds > 0)
        {
            family->MinTime(sizes.batchMinSeconds);
        }
    }
}

// One block makes this many calls, and the same constant goes to RunPaired as the operation count,
// so the two must stay equal. Sharing one pair of clock readings among 16 calls keeps their cost
// per call small: 32 ns of overhead would add 2 ns to each.
constexpr int kOneIdCallsPerBlock = 16;

/// Registers a one-id batch Get (`get`) or Delete of the edit-privilege cache, on a cache holding
/// `groups` lock groups of one id each, beside the same call on a cache with none: a call
/// whose argument is no group costs what it costs whatever the cache's groups.
void RegisterOneIdAmongLockGroups(const char* name, std::int64_t groups, bool get)
{
    benchmark::RegisterBenchmark(
        name,
        [groups, get](benchmark::State& state)
        {
            auto grouped = std::make_shared<ElementEditPrivilegeManager>();
            // Builds the groups once per benchmark run, before any block is timed. Group n has the
            // label "lock n" and the single id n, so 3 groups cover the ids 0 to 2.
            for (std::int64_t group = 0; group < groups; ++group)
            {
                grouped->SetElementsLock(L"lock " + std::to_wstring(group), {ElementId(group)});
            }
            auto bare = std::make_shared<ElementEditPrivilegeManager>();
            // Both caches get the same entry for id 7, so the lock groups remain the only
            // difference between the two variants.
            for (ElementEditPrivilegeManager* cache : {grouped.get(), bare.get()})
            {
                cache->Set(ElementId(7), true);
            }
            auto calls = [get](const std::shared_ptr<ElementEditPrivilegeManager>& cache)
            {
                // The block captures the shared_ptr by value and so keeps its cache alive by
                // itself.
                return [cache, get]
                {
                    IElementEditPrivilegeManager& face = Opaque(*cache);
                    // The list is made before the timed part, so its allocation is not measured.
                    const std::vector<ElementId> one{ElementId(7)};
                    return TimeOnce(
                        NoPreparation,
                        [&face, &one, get](Nothing)
                        {
                            for (int call = 0; call < kOneIdCallsPerBlock; ++call)
                            {
                                if (get)
                                {
                                    // A new map for each call means every Get fills an empty one;
                                    // its filling and destruction are timed in both variants
                                    // alike.
                                    ElementMap<bool> answers;
                                    KeepScalar(face.Get(one, answers));
                                }
                                else
                                {
                                    // Only the first of the 16 calls finds the entry; the other 15
                                    // delete an id that is already gone. The clean-up sets id 7
                                    // again once per block, so every block begins with the entry
                                    // present.
                                    face.Delete(one);
                                }
                            }
                        },
                        [&face](Nothing) { face.Set(ElementId(7), true); });
                };
            };
            RunPaired(state, kOneIdCallsPerBlock,
                      {{run::kModule, calls(grouped)}, {"no_groups", calls(bare)}});
        })
        ->Arg(groups)
        ->ArgName("groups")
        ->UseManualTime()
        ->Unit(benchmark::kNanosecond);
}

} // namespace

void RegisterBatchCases(const SuiteSizes& sizes)
{
    const std::int64_t groups =
        std::min(*std::max_element(sizes.sizes.begin(), sizes.sizes.end()), sizes.largestBatch);
    RegisterOneIdAmongLockGroups("batch.get.one_id.edit_privilege_cache_with_lock_groups", groups,
                                 true);
    RegisterOneIdAmongLockGroups("batch.delete.one_id.edit_privilege_cache_with_lock_groups",
                                 groups, false);
    AddBatchFamily("batch.set.into_empty_cache", sizes, &SetIntoEmpty);
    AddBatchFamily(
        "batch.set.replacing_every_entry", sizes,
        [](Workload& workload)
        {
            const ElementMap<long long>& source = workload.OtherOwnerMap();
            return OnStandingTable(
                workload, workload.ScratchOwners(),
                [&source](IElementOwnerManager& cache) { cache.Set(source); },
                [&source](ElementMap<long long>& map)
                {
                    for (const auto& [element, owner] : source)
                    {
                        map.insert_or_assign(element, owner);
                    }
                },
                kLeave);
        },
        AtLargeBatch::Yes);
    AddBatchFamily(
        "batch.delete.every_entry", sizes,
        [](Workload& workload)
        {
            const std::vector<ElementId>& list = workload.ShuffledIds();
            const std::vector<ElementId>& ids = workload.Ids();
            return OnStandingTable(
                workload, workload.ScratchOwners(),
                [&list](IElementOwnerManager& cache) { cache.Delete(list); },
                [&list](ElementMap<long long>& map)
                {
                    for (const ElementId& id : list)
                    {
                        map.erase(id);
                    }
                },
                [&ids](ElementMap<long long>& map)
                {
                    for (const ElementId& id : ids)
                    {
                        map.insert_or_assign(id, OwnerOf(id));
                    }
                });
        },
        AtLargeBatch::Yes);
    AddBatchFamily(
        "batch.get.returning.owner_cache", sizes,
        [](Workload& workload)
        {
            const std::vector<ElementId>& list = workload.ShuffledIds();
            return OnStandingTable(
                workload, workload.Owners(),
                [&list](IElementOwnerManager& cache) { KeepObject(cache.Get(list)); },
                [&list](ElementMap<long long>& map)
                {
                    ElementMap<long long> result;
                    BareGetInto(map, list, result, -1LL);
                    KeepObject(result);
                },
                kLeave);
        },
        AtLargeBatch::Yes);
    AddBatchFamily(
        "batch.get.filling.version_cache", sizes,
        [](Workload& workload)
        { return FillingGet(workload, workload.Tables<IElementVersionManager>()); },
        AtLargeBatch::Yes);
    AddBatchFamily("batch.get.filling.one_id_repeated.version_cache", sizes, &OneIdRepeated,
                   AtLargeBatch::Yes);
    AddBatchFamily(
        "batch.get.answering.edit_privilege_cache", sizes,
        [](Workload& workload)
        { return FillingGet(workload, workload.Tables<IElementEditPrivilegeManager>()); },
        AtLargeBatch::Yes);
}

} // namespace zavo::bench
