// The reverse lookups, which walk the whole table: through the interface, beside the ABI
// floor's and a bare range-for over a map of the same entries. Copy assignment of a whole
// owner cache, beside the same assignment of a bare map.

#include "Suite.h"

#include <memory>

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

/// `target = source` for a cache and for a bare map of the same entries. `ontoEqualSize`: the
/// targets hold as many entries as the source (after the first block, the source's own),
/// and stay from block to block; otherwise each block assigns onto a new, empty target.
PairedCase CopyAssignment(Workload& workload, bool ontoEqualSize)
{
    auto source = std::make_shared<ElementOwnerManager>();
    source->Set(workload.OwnerMap());
    auto cache = std::make_shared<ElementOwnerManager>();
    auto map = std::make_shared<ElementMap<long long>>();
    if (ontoEqualSize)
    {
        cache->Set(workload.OtherOwnerMap());
        *map = workload.OtherOwnerMap();
    }
    const ElementMap<long long>& sourceMap = workload.OwnerMap();
    auto fresh = [ontoEqualSize](auto& target)
    {
        if (!ontoEqualSize)
        {
            target = {};
        }
    };
    return {static_cast<double>(workload.Size()),
            {{run::kModule,
              [source, cache, fresh]
              {
                  return TimeOnce([&] { return fresh(*cache), Nothing{}; },
                                  [&](Nothing) { Opaque(*cache) = Opaque(*source); }, NoCleanUp);
              }},
             {run::kBare, [&sourceMap, map, fresh]
              {
                  return TimeOnce([&] { return fresh(*map), Nothing{}; },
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
    AddFamily("reverse_lookup.owner_cache", sizes, largest,
              [](Workload& workload) { return ReverseLookup(workload.Owners(), 7); });
    AddFamily("reverse_lookup.occupant_cache", sizes, largest,
              [](Workload& workload) { return ReverseLookup(workload.Occupants(), 1007); });
    AddFamily("copy_assignment.onto_equal_size", sizes, largest,
              [](Workload& workload) { return CopyAssignment(workload, true); });
    AddFamily("copy_assignment.onto_empty_cache", sizes, largest,
              [](Workload& workload) { return CopyAssignment(workload, false); });
}

} // namespace zavo::bench
