// The reverse lookups, which walk the whole table: through the interface, beside the ABI
// floor's and a bare range-for over a map of the same entries.

#include "Suite.h"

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

} // namespace

void RegisterWholeTableCases(const SuiteSizes& sizes)
{
    const std::int64_t largest = sizes.largestBatch;
    AddFamily("reverse_lookup.owner_cache", sizes, largest,
              [](Workload& workload) { return ReverseLookup(workload.Owners(), 7); });
    AddFamily("reverse_lookup.occupant_cache", sizes, largest,
              [](Workload& workload) { return ReverseLookup(workload.Occupants(), 1007); });
}

} // namespace zavo::bench
