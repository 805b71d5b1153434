// The reverse lookups, which walk the whole table: through the interface, beside the ABI
// floor's and a bare range-for over a map of the same entries. Copy assignment of a whole
// owner cache, beside the same assignment of a bare map.

#include "Suite.h"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace zavo::bench
{
namespace
{

template <class Interface> PairedCase ReverseLookup(CacheTables<Interface>& tables, long long value)
{
    const Interface& cache = Opaque(*tables.module);
    const Interface& floor = Opaque(*tables.floor);
    const ElementMap<long long>& map = tables.bare;
    auto through = [value](const Interface& face)
    {
        return [&face, value]
        {
            return TimeOnce(
                NoPreparation, [&face, value](Nothing) { KeepObject(face.Get(value)); }, NoCleanUp);
        };
    };
    return {1,
            {{run::kModule, through(cache)},
             {run::kFloor, through(floor)},
             {run::kBare, [&map, value]
              {
                  return TimeOnce(
                      NoPreparation,
                      [&map, value](Nothing)
                      {
                          std::vector<ElementId> elements;
                          for (const auto& [element, stored] : map)
                          {
                              if (stored == value)
                              {
                                  elements.push_back(element);
                              }
                          }
                          KeepObject(elements);
                      },
                      NoCleanUp);
              }}}};
}

/// What a copy assignment's target holds before each block: the source's entries with other
/// owners, but for `missing` of them, left out evenly over the table; as many entries as the
/// source keeps, after the first block, the source's own.
struct Target
{
    const char* name;
    std::size_t (*missing)(std::size_t size);
};

/// The gap between the target and the source, from none to all of the source's entries.
constexpr Target kTargets[] = {
    {"onto_equal_size", [](std::size_t /*size*/) -> std::size_t { return 0; }},
    {"onto_one_fewer", [](std::size_t /*size*/) -> std::size_t { return 1; }},
    {"onto_a_thousandth_fewer", [](std::size_t size) { return size / 1000; }},
    {"onto_a_hundredth_fewer", [](std::size_t size) { return size / 100; }},
    {"onto_a_tenth_fewer", [](std::size_t size) { return size / 10; }},
    {"onto_half_size", [](std::size_t size) { return size / 2; }},
    {"onto_empty_cache", [](std::size_t size) { return size; }},
};

/// Times `target = source` for a cache and for a bare map of the same entries; the targets
/// are made what `target` says, untimed, before each block.
PairedCase CopyAssignment(Workload& workload, const Target& target)
{
    auto source = std::make_shared<ElementOwnerManager>();
    source->Set(workload.OwnerMap());
    const std::size_t missing = target.missing(workload.Size());
    ElementMap<long long> start;
    if (missing < workload.Size())
    {
        const std::size_t step = missing == 0 ? 0 : workload.Size() / missing;
        std::size_t index = 0;
        std::size_t left = 0;
        for (const auto& entry : workload.OtherOwnerMap())
        {
            if (left < missing && index++ % step == 0)
            {
                ++left;
                continue;
            }
            start.insert(entry);
        }
    }
    const bool reset = missing > 0;
    auto startCache = std::make_shared<ElementOwnerManager>();
    startCache->Set(start);
    // The bare run reads the very tables the module's does, and its target is copied as the
    // module's is: a walk's time depends on where the nodes sit.
    auto startMap = std::make_shared<ElementMap<long long>>(startCache->GetAll());
    auto cache = std::make_shared<ElementOwnerManager>(*startCache);
    auto map = std::make_shared<ElementMap<long long>>(startCache->GetAll());
    const ElementMap<long long>& sourceMap = source->GetAll();
    return {static_cast<double>(workload.Size()),
            {{run::kModule,
              [source, cache, startCache, reset]
              {
                  return TimeOnce(
                      [&]
                      {
                          if (reset)
                          {
                              *cache = *startCache;
                          }
                          return Nothing{};
                      },
                      [&](Nothing) { Opaque(*cache) = Opaque(*source); }, NoCleanUp);
              }},
             {run::kBare, [source, &sourceMap, map, startMap, reset]
              {
                  return TimeOnce(
                      [&]
                      {
                          if (reset)
                          {
                              *map = *startMap;
                          }
                          return Nothing{};
                      },
                      [&](Nothing)
                      {
                          Opaque(*map) = sourceMap;
                          KeepObject(*map);
                      },
                      NoCleanUp);
              }}}};
}

} // namespace

void RegisterWholeTableCases(const SuiteSizes& sizes)
{
    const std::int64_t largest = sizes.largestBatch;
    // Every kind with a reverse lookup, of the value that element 7 holds.
    kinds::ForEachType<kinds::CacheInterfaces>(
        [&]<class Interface>(std::type_identity<Interface>)
        {
            if constexpr (kinds::CacheDescription<Interface>::kReverseLookup)
            {
                AddFamily(CacheFamily<Interface>("reverse_lookup."), sizes, largest,
                          [](Workload& workload) {
                              return ReverseLookup(workload.Tables<Interface>(),
                                                   ValueOf<Interface>(ElementId(7)));
                          });
            }
        });
    for (const Target& target : kTargets)
    {
        AddFamily(std::string("copy_assignment.") + target.name, sizes, largest,
                  [&target](Workload& workload) { return CopyAssignment(workload, target); });
    }
}

} // namespace zavo::bench
