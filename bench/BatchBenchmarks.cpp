// Batch Set, Delete and Get: the module's batch form through the interface against a bare
// loop doing the same work on an ElementMap. Every iteration works on a whole table of the
// case's size; only the operation itself is timed.

#include "Cases.h"

#include <memory>
#include <type_traits>

namespace zavo::bench
{
namespace
{

/// Times `operation` once per iteration; `prepare` runs before it, untimed, and whatever
/// `operation` returns is destroyed untimed.
template <class Prepare, class Operation>
void TimedOnce(benchmark::State& state, double operations, Prepare prepare, Operation operation)
{
    RunTimed(
        state, [prepare, operation] { return TimeOnce(prepare, operation, NoCleanUp); },
        operations);
}

void RegisterBatchSetEmpty(IdKind kind, std::size_t size)
{
    const std::string& key =
        DescribeCase("batch.set.empty", "batch Set into an empty cache", Target::BelowBare);
    const char* ids = IdKindName(kind);
    const auto operations = static_cast<double>(size);
    AddPairedVariants(
        key, ids, size, operations,
        [kind, size]
        {
            const ElementMap<long long>& source = Workload::Get(kind, size).OwnerMap();
            return PairedRuns{[&source]
                              {
                                  return TimeOnce(
                                      [] { return std::make_unique<ElementOwnerManager>(); },
                                      [&source](std::unique_ptr<ElementOwnerManager>& cache)
                                      {
                                          Opaque<IElementOwnerManager>(*cache).Set(source);
                                          return Nothing{};
                                      },
                                      [](std::unique_ptr<ElementOwnerManager>& cache)
                                      { cache.reset(); });
                              },
                              [&source]
                              {
                                  return TimeOnce([] { return ElementMap<long long>(); },
                                                  [&source](ElementMap<long long>& map)
                                                  {
                                                      for (const auto& [element, owner] : source)
                                                      {
                                                          map.insert_or_assign(element, owner);
                                                      }
                                                      return Nothing{};
                                                  },
                                                  [](ElementMap<long long>& map)
                                                  { ElementMap<long long>().swap(map); });
                              }};
        });
    AddVariant(key, ids, size, variant::kBareReserve, Timing::Manual,
               [kind, size, operations](benchmark::State& state)
               {
                   const ElementMap<long long>& source = Workload::Get(kind, size).OwnerMap();
                   TimedOnce(
                       state, operations, [] { return ElementMap<long long>(); },
                       [&source](ElementMap<long long>& map)
                       {
                           map.reserve(source.size());
                           for (const auto& [element, owner] : source)
                           {
                               map.insert_or_assign(element, owner);
                           }
                           return std::move(map);
                       });
               });
    AddContainerVariants(
        key, kind, size, Timing::Manual,
        [operations](benchmark::State& state, Workload& workload, const auto& table)
        {
            using Table = std::remove_cvref_t<decltype(table)>;
            const ElementMap<long long>& source = workload.OwnerMap();
            TimedOnce(
                state, operations, [] { return Table(); },
                [&source](Table& map)
                {
                    for (const auto& [element, owner] : source)
                    {
                        map.insert_or_assign(element.AsInt64(), owner);
                    }
                    return std::move(map);
                });
        });
}

void RegisterBatchSetFull(IdKind kind, std::size_t size)
{
    const std::string& key =
        DescribeCase("batch.set.full", "batch Set into a full cache (replace all)", Target::Batch);
    AddPairedVariants(key, IdKindName(kind), size, static_cast<double>(size),
                      [kind, size]
                      {
                          Workload& workload = Workload::Get(kind, size);
                          const ElementMap<long long>& source = workload.OtherOwnerMap();
                          IElementOwnerManager& cache =
                              Opaque<IElementOwnerManager>(workload.ScratchOwners());
                          ElementMap<long long>& map = workload.ScratchOwners().GetAll();
                          return PairedRuns{[&source, &cache]
                                            {
                                                return TimeOnce(
                                                    NoPreparation,
                                                    [&source, &cache](Nothing /*unused*/)
                                                    {
                                                        cache.Set(source);
                                                        return Nothing{};
                                                    },
                                                    NoCleanUp);
                                            },
                                            [&source, &map]
                                            {
                                                return TimeOnce(
                                                    NoPreparation,
                                                    [&source, &map](Nothing /*unused*/)
                                                    {
                                                        for (const auto& [element, owner] : source)
                                                        {
                                                            map.insert_or_assign(element, owner);
                                                        }
                                                        return Nothing{};
                                                    },
                                                    NoCleanUp);
                                            }};
                      });
}

void RegisterBatchDelete(IdKind kind, std::size_t size)
{
    const std::string& key =
        DescribeCase("batch.delete", "batch Delete of every entry", Target::Batch);
    AddPairedVariants(key, IdKindName(kind), size, static_cast<double>(size),
                      [kind, size]
                      {
                          Workload& workload = Workload::Get(kind, size);
                          const std::vector<ElementId>& list = workload.ShuffledIds();
                          IElementOwnerManager& cache =
                              Opaque<IElementOwnerManager>(workload.ScratchOwners());
                          ElementMap<long long>& map = workload.ScratchOwners().GetAll();
                          // Restores every deleted entry, untimed, before the next deletion.
                          auto refill = [&workload, &map](Nothing /*unused*/)
                          {
                              for (const ElementId& id : workload.Ids())
                              {
                                  map.insert_or_assign(id, OwnerOf(id));
                              }
                          };
                          return PairedRuns{[&list, &cache, refill]
                                            {
                                                return TimeOnce(
                                                    NoPreparation,
                                                    [&list, &cache](Nothing /*unused*/)
                                                    {
                                                        cache.Delete(list);
                                                        return Nothing{};
                                                    },
                                                    refill);
                                            },
                                            [&list, &map, refill]
                                            {
                                                return TimeOnce(
                                                    NoPreparation,
                                                    [&list, &map](Nothing /*unused*/)
                                                    {
                                                        for (const ElementId& id : list)
                                                        {
                                                            map.erase(id);
                                                        }
                                                        return Nothing{};
                                                    },
                                                    refill);
                                            }};
                      });
}

/// The bare form of a batch Get: every valid id with the map's answer, into `result`; each
/// answer is also handed to `onAnswer`.
template <class Value, class OnAnswer>
void BareGetInto(const ElementMap<Value>& map, const std::vector<ElementId>& list,
                 ElementMap<Value>& result, Value notFound, OnAnswer onAnswer)
{
    for (const ElementId& id : list)
    {
        if (id.AsInt64() < 0)
        {
            continue;
        }
        const auto found = map.find(id);
        const Value answer = found == map.end() ? notFound : found->second;
        result.insert_or_assign(id, answer);
        onAnswer(answer);
    }
}

void RegisterBatchGetReturning(IdKind kind, std::size_t size)
{
    const std::string& key =
        DescribeCase("batch.get.returning", "batch Get, returning form (owner)", Target::Batch);
    const char* ids = IdKindName(kind);
    const auto operations = static_cast<double>(size);
    AddPairedVariants(
        key, ids, size, operations,
        [kind, size]
        {
            Workload& workload = Workload::Get(kind, size);
            const std::vector<ElementId>& list = workload.ShuffledIds();
            const IElementOwnerManager& cache = Opaque<IElementOwnerManager>(workload.Owners());
            const ElementMap<long long>& map = workload.Owners().GetAll();
            return PairedRuns{
                [&list, &cache]
                {
                    return TimeOnce(
                        NoPreparation,
                        [&list, &cache](Nothing /*unused*/) { return cache.Get(list); }, NoCleanUp);
                },
                [&list, &map]
                {
                    return TimeOnce(
                        NoPreparation,
                        [&list, &map](Nothing /*unused*/)
                        {
                            ElementMap<long long> result;
                            BareGetInto(map, list, result, -1LL, [](long long /*answer*/) {});
                            return result;
                        },
                        NoCleanUp);
                }};
        });
    AddVariant(key, ids, size, variant::kBareReserve, Timing::Manual,
               [kind, size, operations](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   const std::vector<ElementId>& list = workload.ShuffledIds();
                   const ElementMap<long long>& map = workload.Owners().GetAll();
                   TimedOnce(state, operations, NoPreparation,
                             [&list, &map](Nothing /*unused*/)
                             {
                                 ElementMap<long long> result;
                                 result.reserve(list.size());
                                 BareGetInto(map, list, result, -1LL, [](long long /*answer*/) {});
                                 return result;
                             });
               });
}

/// The filling forms: the caller's map is new and empty on every iteration.
template <class Interface, class Value>
void RegisterBatchGetFilling(const std::string& key, IdKind kind, std::size_t size,
                             Interface& (*cacheOf)(Workload&), Value notFound)
{
    AddPairedVariants(
        key, IdKindName(kind), size, static_cast<double>(size),
        [kind, size, cacheOf, notFound]
        {
            Workload& workload = Workload::Get(kind, size);
            const std::vector<ElementId>& list = workload.ShuffledIds();
            const Interface& cache = Opaque<Interface>(cacheOf(workload));
            const ElementMap<Value>& map = cacheOf(workload).GetAll();
            // The caller's map is new and empty on every run.
            auto fresh = [] { return ElementMap<Value>(); };
            auto release = [](ElementMap<Value>& result) { ElementMap<Value>().swap(result); };
            return PairedRuns{
                [&list, &cache, fresh, release]
                {
                    return TimeOnce(
                        fresh,
                        [&list, &cache](ElementMap<Value>& result)
                        {
                            // The answer form returns whether all may be
                            // edited; the version form returns nothing.
                            if constexpr (std::is_void_v<decltype(cache.Get(list, result))>)
                            {
                                cache.Get(list, result);
                                return false;
                            }
                            else
                            {
                                return cache.Get(list, result);
                            }
                        },
                        release);
                },
                [&list, &map, notFound, fresh, release]
                {
                    return TimeOnce(
                        fresh,
                        [&list, &map, notFound](ElementMap<Value>& result)
                        {
                            result.clear();
                            bool allEditable = true;
                            BareGetInto(map, list, result, notFound,
                                        [&allEditable](Value answer)
                                        {
                                            if constexpr (std::is_same_v<Value, bool>)
                                            {
                                                allEditable = allEditable && answer;
                                            }
                                        });
                            return allEditable;
                        },
                        release);
                }};
        });
}

} // namespace

void RegisterBatchCases(std::size_t size, const RunSizes& sizes)
{
    if (size > sizes.largestBatchSize)
    {
        return;
    }
    for (const IdKind kind : {IdKind::Dense, IdKind::Scattered})
    {
        RegisterBatchSetEmpty(kind, size);
        RegisterBatchSetFull(kind, size);
        RegisterBatchDelete(kind, size);
        RegisterBatchGetReturning(kind, size);
        RegisterBatchGetFilling(
            DescribeCase("batch.get.filling", "batch Get, filling form (version)", Target::Batch),
            kind, size, &VersionsOf, -1);
        RegisterBatchGetFilling(DescribeCase("batch.get.answer",
                                             "batch Get, answer form (edit privilege)",
                                             Target::Batch),
                                kind, size, &EditPrivilegesOf, false);
    }
}

} // namespace zavo::bench
