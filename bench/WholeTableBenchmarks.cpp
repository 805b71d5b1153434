// Operations on a whole table: the reverse lookups, copying a cache, GetAll, and the lock
// groups of the edit-privilege cache.

#include "Cases.h"
#include "CountedCalls.h"

#include <string>
#include <type_traits>

namespace zavo::bench
{
namespace
{

template <class Operation> void PerIteration(benchmark::State& state, Operation operation)
{
    for (auto _ : state)
    {
        operation();
    }
    SetOperationsPerIteration(state, 1);
}

/// The bare reverse lookup: a range-for over the map, as the module's.
template <class Value>
std::vector<ElementId> BareElementsWith(const ElementMap<Value>& map, Value value)
{
    std::vector<ElementId> elements;
    for (const auto& [element, stored] : map)
    {
        if (stored == value)
        {
            elements.push_back(element);
        }
    }
    return elements;
}

template <class Interface>
void RegisterReverseLookup(const std::string& key, IdKind kind, std::size_t size,
                           Interface& (*cacheOf)(Workload&), long long value)
{
    // Both walk the very same map; each result is destroyed untimed.
    AddPairedVariants(
        key, IdKindName(kind), size, 1,
        [kind, size, cacheOf, value]
        {
            const Interface& cache = Opaque<Interface>(cacheOf(Workload::Get(kind, size)));
            const ElementMap<long long>& map = cacheOf(Workload::Get(kind, size)).GetAll();
            return PairedRuns{
                [&cache, value]
                {
                    return TimeOnce(
                        NoPreparation,
                        [&cache, value](Nothing /*unused*/) { return cache.Get(value); },
                        NoCleanUp);
                },
                [&map, value]
                {
                    return TimeOnce(
                        NoPreparation,
                        [&map, value](Nothing /*unused*/) { return BareElementsWith(map, value); },
                        NoCleanUp);
                }};
        });
}

void RegisterCopies(IdKind kind, std::size_t size)
{
    const char* ids = IdKindName(kind);
    const std::string& construct =
        DescribeCase("copy.construct", "copy construction of a full cache", Target::None);
    AddPairedVariants(construct, ids, size, 1,
                      [kind, size]
                      {
                          const ElementOwnerManager& source = Workload::Get(kind, size).Owners();
                          return PairedRuns{
                              [&source]
                              {
                                  return TimeOnce(
                                      NoPreparation,
                                      [&source](Nothing /*unused*/)
                                      { return ElementOwnerManager(source); },
                                      NoCleanUp);
                              },
                              [&source]
                              {
                                  return TimeOnce(
                                      NoPreparation,
                                      [&source](Nothing /*unused*/)
                                      { return ElementMap<long long>(source.GetAll()); },
                                      NoCleanUp);
                              }};
                      });
    // Each copy is destroyed untimed.
    AddContainerVariants(construct, kind, size, Timing::Manual,
                         [](benchmark::State& state, Workload& /*workload*/, const auto& table)
                         {
                             using Table = std::remove_cvref_t<decltype(table)>;
                             RunTimed(
                                 state,
                                 [&table]
                                 {
                                     return TimeOnce(
                                         NoPreparation,
                                         [&table](Nothing /*unused*/) { return Table(table); },
                                         NoCleanUp);
                                 },
                                 1);
                         });

    // Assignment onto a full cache of the same ids reuses its nodes. Each variant assigns
    // onto a fresh copy of the source made before its loop, so both targets hold their
    // nodes in the same order.
    const std::string& assign =
        DescribeCase("copy.assign", "copy assignment onto a full cache", Target::None);
    AddVariant(assign, ids, size, variant::kModule, Timing::Loop,
               [kind, size](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   const ElementOwnerManager& source = workload.Owners();
                   ElementOwnerManager fresh(source);
                   ElementOwnerManager& target = Opaque(fresh);
                   PerIteration(state, [&source, &target] { target = source; });
               });
    AddVariant(assign, ids, size, variant::kBare, Timing::Loop,
               [kind, size](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   const ElementMap<long long>& source = workload.Owners().GetAll();
                   ElementMap<long long> fresh(source);
                   ElementMap<long long>& target = Opaque(fresh);
                   PerIteration(state, [&source, &target] { target = source; });
               });
}

void RegisterGetAll(IdKind kind, std::size_t size)
{
    const char* ids = IdKindName(kind);
    const std::string& iterate =
        DescribeCase("getall.iterate", "GetAll and iterate every entry", Target::None);
    AddVariant(iterate, ids, size, variant::kModule, Timing::Loop,
               [kind, size](benchmark::State& state)
               {
                   const IElementOwnerManager& cache =
                       Opaque<IElementOwnerManager>(Workload::Get(kind, size).Owners());
                   PerIteration(state,
                                [&cache]
                                {
                                    long long sum = 0;
                                    for (const auto& [element, owner] : cache.GetAll())
                                    {
                                        sum += owner;
                                    }
                                    KeepScalar(sum);
                                });
               });
    AddVariant(iterate, ids, size, variant::kBare, Timing::Loop,
               [kind, size](benchmark::State& state)
               {
                   const ElementMap<long long>& map = Workload::Get(kind, size).Owners().GetAll();
                   PerIteration(state,
                                [&map]
                                {
                                    long long sum = 0;
                                    for (const auto& [element, owner] : map)
                                    {
                                        sum += owner;
                                    }
                                    KeepScalar(sum);
                                });
               });

    // GetAll alone: its time must not grow with the table, and it must allocate nothing.
    const std::string& constant = DescribeCase(
        "getall.const", "GetAll() const: time and allocations per call", Target::ConstantNoCopy);
    const std::string& mutating = DescribeCase(
        "getall.mutable", "GetAll(): time and allocations per call", Target::ConstantNoCopy);
    AddVariant(constant, ids, size, variant::kModule, Timing::Loop,
               [kind, size](benchmark::State& state)
               {
                   const IElementOwnerManager& cache =
                       Opaque<IElementOwnerManager>(Workload::Get(kind, size).Owners());
                   CountedCalls(state, [&cache] { benchmark::DoNotOptimize(&cache.GetAll()); });
               });
    AddVariant(mutating, ids, size, variant::kModule, Timing::Loop,
               [kind, size](benchmark::State& state)
               {
                   IElementOwnerManager& cache =
                       Opaque<IElementOwnerManager>(Workload::Get(kind, size).Owners());
                   CountedCalls(state, [&cache] { benchmark::DoNotOptimize(&cache.GetAll()); });
               });
}

/// An edit-privilege cache with 1,000 lock groups of 10 ids, one of which, kLockId, has
/// `groupSize` ids; and the same groups in a bare lock-group map.
struct LockGroups
{
    explicit LockGroups(std::size_t groupSize)
    {
        for (int group = 0; group < 1000; ++group)
        {
            std::vector<ElementId> elements;
            const std::size_t count = LockId(group) == kLockId ? groupSize : 10;
            for (std::size_t index = 0; index < count; ++index)
            {
                elements.emplace_back(static_cast<std::int64_t>(group * 100000 + index));
            }
            cache.SetElementsLock(LockId(group), elements);
            bare.insert_or_assign(LockId(group), elements);
        }
        group = bare.at(kLockId);
    }

    static std::wstring LockId(int group) { return L"lock-group-" + std::to_wstring(group); }

    static inline const std::wstring kLockId = L"lock-group-500";
    ElementEditPrivilegeManager cache;
    ElementLockGroupMap bare;
    std::vector<ElementId> group;
};

void RegisterLockGroups(std::size_t groupSize)
{
    const std::string& set =
        DescribeCase("lock.set", "SetElementsLock (replace a group)", Target::None);
    const std::string& get = DescribeCase("lock.get", "GetElementIdsByLockId", Target::None);
    auto groups = std::make_shared<std::unique_ptr<LockGroups>>();
    auto groupsOf = [groups, groupSize]() -> LockGroups&
    {
        if (!*groups)
        {
            *groups = std::make_unique<LockGroups>(groupSize);
        }
        return **groups;
    };
    AddVariant(set, "dense", groupSize, variant::kModule, Timing::Loop,
               [groupsOf](benchmark::State& state)
               {
                   LockGroups& groups = groupsOf();
                   IElementEditPrivilegeManager& cache =
                       Opaque<IElementEditPrivilegeManager>(groups.cache);
                   PerIteration(state, [&cache, &groups]
                                { cache.SetElementsLock(LockGroups::kLockId, groups.group); });
               });
    AddVariant(set, "dense", groupSize, variant::kBare, Timing::Loop,
               [groupsOf](benchmark::State& state)
               {
                   LockGroups& groups = groupsOf();
                   ElementLockGroupMap& bare = Opaque(groups.bare);
                   PerIteration(state,
                                [&bare, &groups]
                                {
                                    std::vector<ElementId> copy(groups.group);
                                    bare.insert_or_assign(LockGroups::kLockId, std::move(copy));
                                });
               });
    AddVariant(get, "dense", groupSize, variant::kModule, Timing::Loop,
               [groupsOf](benchmark::State& state)
               {
                   LockGroups& groups = groupsOf();
                   const IElementEditPrivilegeManager& cache =
                       Opaque<IElementEditPrivilegeManager>(groups.cache);
                   std::vector<ElementId> elements;
                   PerIteration(state,
                                [&cache, &elements]
                                {
                                    cache.GetElementIdsByLockId(LockGroups::kLockId, elements);
                                    benchmark::DoNotOptimize(elements.data());
                                });
               });
    AddVariant(get, "dense", groupSize, variant::kBare, Timing::Loop,
               [groupsOf](benchmark::State& state)
               {
                   LockGroups& groups = groupsOf();
                   const ElementLockGroupMap& bare = Opaque(groups.bare);
                   std::vector<ElementId> elements;
                   PerIteration(state,
                                [&bare, &elements]
                                {
                                    elements.clear();
                                    const auto found = bare.find(LockGroups::kLockId);
                                    if (found != bare.end())
                                    {
                                        elements = found->second;
                                    }
                                    benchmark::DoNotOptimize(elements.data());
                                });
               });
}

} // namespace

void RegisterWholeTableCases(std::size_t size, const RunSizes& sizes)
{
    for (const IdKind kind : {IdKind::Dense, IdKind::Scattered})
    {
        RegisterReverseLookup(DescribeCase("reverse.owner",
                                           "reverse lookup Get(ownerId), owner cache",
                                           Target::ReverseLookup),
                              kind, size, &OwnersOf, 7);
        RegisterReverseLookup(DescribeCase("reverse.occupant",
                                           "reverse lookup Get(occupantId), occupant cache",
                                           Target::ReverseLookup),
                              kind, size, &OccupantsOf, 1007);
        RegisterGetAll(kind, size);
        if (size <= sizes.largestBatchSize)
        {
            RegisterCopies(kind, size);
        }
    }
}

void RegisterFixedSizeCases()
{
    RegisterLockGroups(10);
    RegisterLockGroups(10000);
}

} // namespace zavo::bench
