// The two levers of ElementIdHash, each against the other choice: noexcept, which decides
// whether libstdc++ stores each node's hash code, and folding the zero high bytes of an id
// into one multiplication. Both runs look the same ids up in a bare owner table that differs
// only in its hash.

#include "HashAlternatives.h"
#include "Suite.h"

#include <algorithm>
#include <map>
#include <utility>

namespace zavo::bench
{
namespace
{

template <class Hash>
using MapWith = std::unordered_map<ElementId, long long, Hash, std::equal_to<ElementId>>;

/// Returns the owner table of `workload` with `Hash`, built on first use and kept for the run.
template <class Hash> const MapWith<Hash>& OwnerTableWith(Workload& workload)
{
    static std::map<const Workload*, MapWith<Hash>> s_tables;
    auto [slot, made] = s_tables.try_emplace(&workload);
    if (made)
    {
        for (const ElementId& id : workload.Ids())
        {
            slot->second.insert_or_assign(id, OwnerOf(id));
        }
    }
    return slot->second;
}

template <class Map> auto FindEach(const Map& map)
{
    return [&map](const ElementId& id)
    {
        const auto found = map.find(id);
        benchmark::DoNotOptimize(found == map.end() ? -1LL : found->second);
    };
}

/// Lookups of `queries` in the module's bare table ("module") and in one with `Alternative`.
template <class Alternative>
PairedCase Lever(Workload& workload, const std::vector<ElementId>& queries)
{
    const std::size_t block = std::min<std::size_t>(500, workload.Size() / 2);
    const Cursor cursor = NewCursor();
    return {
        static_cast<double>(block),
        {{run::kModule, IdBlock(queries, block, cursor, FindEach(workload.Owners().bare), kNoUndo)},
         {"alternative", IdBlock(queries, block, cursor,
                                 FindEach(OwnerTableWith<Alternative>(workload)), kNoUndo)}}};
}

} // namespace

void RegisterHashLeverCases(const SuiteSizes& sizes)
{
    const std::int64_t largest = sizes.largestBatch;
    AddFamily("lever.noexcept.hit", sizes, largest,
              [](Workload& workload)
              { return Lever<ThrowingElementIdHash>(workload, workload.ShuffledIds()); });
    AddFamily("lever.noexcept.miss", sizes, largest,
              [](Workload& workload)
              { return Lever<ThrowingElementIdHash>(workload, workload.AbsentIds()); });
    AddFamily("lever.fold.hit", sizes, largest,
              [](Workload& workload)
              { return Lever<UnfoldedElementIdHash>(workload, workload.ShuffledIds()); });
    AddFamily("lever.fold.miss", sizes, largest,
              [](Workload& workload)
              { return Lever<UnfoldedElementIdHash>(workload, workload.AbsentIds()); });
}

} // namespace zavo::bench
