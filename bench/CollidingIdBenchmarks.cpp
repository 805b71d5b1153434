// Set of ids that all land in one bucket, against distinct ids. The hash is the platform's
// FNV-1a, unseeded, and the nodes keep no hash codes: whoever chooses the ids can put them
// all in one bucket, and each Set then walks that bucket's whole chain, hashing every key
// on it again.

#include "Suite.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zavo::bench
{
namespace
{

// Both the runs and the search for the ids take time that grows with the square of the
// count: at 20,000 ids a run takes about half a second.
constexpr std::size_t kLargestCollidingCount = 20000;

using IdList = std::vector<ElementId>;

/// How the cache's table reaches its size: one Set at a time, growing as it goes, or with
/// the room for every entry that a batch Set into an empty cache reserves first.
enum class Growth
{
    OneByOne,
    Reserved
};

/// Returns the smallest `count` ids that share the bucket of id 0 in a table of `count`
/// entries grown the given way; computed once per count and growth.
std::shared_ptr<const IdList> CollidingIds(std::size_t count, Growth growth)
{
    static std::map<std::pair<std::size_t, Growth>, std::shared_ptr<const IdList>> s_found;
    auto& found = s_found[{count, growth}];
    if (found == nullptr)
    {
        ElementMap<long long> table;
        if (growth == Growth::Reserved)
        {
            table.reserve(count);
        }
        for (std::size_t index = 0; index < count; ++index)
        {
            table.emplace(ElementId(static_cast<std::int64_t>(index)), 0);
        }
        const std::size_t bucket = table.bucket(ElementId(0));
        auto ids = std::make_shared<IdList>();
        ids->reserve(count);
        for (std::int64_t candidate = 0; ids->size() < count; ++candidate)
        {
            if (table.bucket(ElementId(candidate)) == bucket)
            {
                ids->emplace_back(candidate);
            }
        }
        found = std::move(ids);
    }
    return found;
}

std::shared_ptr<const IdList> DistinctIds(std::size_t count)
{
    auto ids = std::make_shared<IdList>();
    ids->reserve(count);
    for (std::size_t index = 0; index < count; ++index)
    {
        ids->emplace_back(static_cast<std::int64_t>(index));
    }
    return ids;
}

/// Sets every id of `ids`, one call each through the interface, into a new owner cache.
TimedBlock SetEachInto(std::shared_ptr<const IdList> ids)
{
    return [ids = std::move(ids)]
    {
        return TimeOnce([] { return std::make_unique<ElementOwnerManager>(); },
                        [&ids](std::unique_ptr<ElementOwnerManager>& cache)
                        {
                            IElementOwnerManager& api = Opaque<IElementOwnerManager>(*cache);
                            for (const ElementId& id : *ids)
                            {
                                api.Set(id, 1);
                            }
                        },
                        [](std::unique_ptr<ElementOwnerManager>& cache) { cache.reset(); });
    };
}

/// Times one batch Set of `ids`, through the interface, into a new owner cache.
TimedBlock SetAllInto(const std::shared_ptr<const IdList>& ids)
{
    auto argument = std::make_shared<ElementMap<long long>>();
    for (const ElementId& id : *ids)
    {
        argument->emplace(id, 1);
    }
    return [argument]
    {
        return TimeOnce([] { return std::make_unique<ElementOwnerManager>(); },
                        [&argument](std::unique_ptr<ElementOwnerManager>& cache)
                        { Opaque<IElementOwnerManager>(*cache).Set(*argument); },
                        [](std::unique_ptr<ElementOwnerManager>& cache) { cache.reset(); });
    };
}

} // namespace

void RegisterCollidingIdCases(const SuiteSizes& sizes)
{
    std::vector<std::int64_t> counts;
    for (const std::int64_t size : sizes.sizes)
    {
        if (size <= static_cast<std::int64_t>(kLargestCollidingCount))
        {
            counts.push_back(size);
        }
    }
    if (counts.empty())
    {
        return;
    }
    // The module's time with ids that share one bucket, over its time with distinct ids.
    auto add = [&counts](const char* name, auto blockOf, Growth growth)
    {
        benchmark::RegisterBenchmark(
            name,
            [blockOf, growth](benchmark::State& state)
            {
                const auto count = static_cast<std::size_t>(state.range(0));
                RunPaired(state, static_cast<double>(count),
                          {{"colliding", blockOf(CollidingIds(count, growth))},
                           {"distinct", blockOf(DistinctIds(count))}});
            })
            ->ArgsProduct({counts})
            ->ArgNames({"size"})
            ->UseManualTime()
            ->Unit(benchmark::kNanosecond);
    };
    add("set.colliding", &SetEachInto, Growth::OneByOne);
    add("batch.set.colliding", &SetAllInto, Growth::Reserved);
}

} // namespace zavo::bench
