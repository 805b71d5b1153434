// The reverse lookups, which walk the whole table: through the interface, beside the ABI
// floor's and a bare range-for over a map of the same entries. Copy assignment of a whole
// owner cache, beside the same assignment of a bare map.

#include "Suite.h"

#include <memory>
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

/// What a copy assignment's target holds before each block.
enum class Target
{
    EqualSize, // as many entries as the source (after the first block, the source's own)
    HalfSize,  // every other entry of the source, with other owners
    Empty
};

/// Times `target = source` for a cache and for a bare map of the same entries; the targets
/// are made what `kind` says, untimed, before each block.
PairedCase CopyAssignment(Workload& workload, Target kind)
{
    auto source = std::make_shared<ElementOwnerManager>();
    source->Set(workload.OwnerMap());
    ElementMap<long long> start;
    if (kind == Target::EqualSize)
    {
        start = workload.OtherOwnerMap();
    }
    else if (kind == Target::HalfSize)
    {
        std::size_t index = 0;
        for (const auto& entry : workload.OtherOwnerMap())
        {
            if (index++ % 2 == 0)
            {
                start.insert(entry);
            }
        }
    }
    auto startCache = std::make_shared<ElementOwnerManager>();
    startCache->Set(start);
    auto startMap = std::make_shared<ElementMap<long long>>(start);
    auto cache = std::make_shared<ElementOwnerManager>(*startCache);
    auto map = std::make_shared<ElementMap<long long>>(start);
    const ElementMap<long long>& sourceMap = workload.OwnerMap();
    return {static_cast<double>(workload.Size()),
            {{run::kModule,
              [source, cache, startCache, kind]
              {
                  return TimeOnce(
                      [&]
                      {
                          if (kind != Target::EqualSize)
                          {
                              *cache = *startCache;
                          }
                          return Nothing{};
                      },
                      [&](Nothing) { Opaque(*cache) = Opaque(*source); }, NoCleanUp);
              }},
             {run::kBare, [&sourceMap, map, startMap, kind]
              {
                  return TimeOnce(
                      [&]
                      {
                          if (kind != Target::EqualSize)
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
    AddFamily("copy_assignment.onto_equal_size", sizes, largest,
              [](Workload& workload) { return CopyAssignment(workload, Target::EqualSize); });
    AddFamily("copy_assignment.onto_half_size", sizes, largest,
              [](Workload& workload) { return CopyAssignment(workload, Target::HalfSize); });
    AddFamily("copy_assignment.onto_empty_cache", sizes, largest,
              [](Workload& workload) { return CopyAssignment(workload, Target::Empty); });
}

} // namespace zavo::bench
