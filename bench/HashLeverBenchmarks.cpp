// The two levers of ElementIdHash: folding the zero high bytes of an id into one
// multiplication, and noexcept, which decides whether libstdc++ stores each node's hash
// code. Each is measured against the other choice, built here with the same results.

#include "Cases.h"
#include "HashAlternatives.h"

#include <random>

namespace zavo::bench
{
namespace
{

template <class Hash>
using MapWith = std::unordered_map<ElementId, long long, Hash, std::equal_to<ElementId>>;

template <class Hash> MapWith<Hash> OwnerMapWith(const Workload& workload)
{
    MapWith<Hash> map;
    InsertEach(map, workload.Ids(), &SameId, &OwnerOf);
    return map;
}

template <class Map>
void LookUpEach(benchmark::State& state, const Map& map, const std::vector<ElementId>& queries)
{
    std::size_t index = 0;
    for (auto _ : state)
    {
        const auto found = map.find(queries[index]);
        benchmark::DoNotOptimize(found == map.end() ? -1LL : found->second);
        if (++index == queries.size())
        {
            index = 0;
        }
    }
    SetOperationsPerIteration(state, 1);
}

/// Get hits or misses on the owner table with ElementIdHash against the same table with
/// `Alternative`.
template <class Alternative>
void RegisterMapLever(const std::string& key, IdKind kind, std::size_t size, const char* name,
                      const std::vector<ElementId>& (Workload::*queries)())
{
    const char* ids = IdKindName(kind);
    AddVariant(key, ids, size, variant::kModule, Timing::Loop,
               [kind, size, queries](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   LookUpEach(state, workload.Owners().GetAll(), (workload.*queries)());
               });
    AddVariant(key, ids, size, variant::kAlternative, Timing::Loop,
               [kind, size, name, queries](benchmark::State& state)
               {
                   Workload& workload = Workload::Get(kind, size);
                   const auto& map = workload.Extra<MapWith<Alternative>>(
                       name, [&workload] { return OwnerMapWith<Alternative>(workload); });
                   LookUpEach(state, map, (workload.*queries)());
               });
}

constexpr std::size_t kHashedIds = 4096;

/// Ids for the hash alone: dense, below 2^32, over 63 bits, or mixed (one in eight above
/// 2^32, at random, so that a branch on the id's width mispredicts).
std::vector<ElementId> HashInputs(const std::string& kind)
{
    std::mt19937_64 random(0xfeedULL);
    std::vector<ElementId> ids;
    for (std::size_t index = 0; index < kHashedIds; ++index)
    {
        std::int64_t value = static_cast<std::int64_t>(index);
        if (kind == "32-bit")
        {
            value = static_cast<std::int64_t>(random() >> 32U);
        }
        else if (kind == "63-bit")
        {
            value = static_cast<std::int64_t>(random() >> 1U);
        }
        else if (kind == "mixed")
        {
            value = static_cast<std::int64_t>(random() % 8 == 0 ? random() >> 1U : random() >> 32U);
        }
        ids.emplace_back(value);
    }
    return ids;
}

/// Independent hashes, summed: how many the processor completes per unit of time.
template <class Hash>
void HashThroughput(benchmark::State& state, const std::vector<ElementId>& ids)
{
    const Hash hash;
    for (auto _ : state)
    {
        std::size_t sum = 0;
        for (const ElementId& id : ids)
        {
            sum += hash(id);
        }
        KeepScalar(sum);
    }
    SetOperationsPerIteration(state, static_cast<double>(ids.size()));
}

/// Each hash waits for the one before: the latency of one hash, as a lookup sees it before
/// it can load its bucket.
template <class Hash> void HashLatency(benchmark::State& state, const std::vector<ElementId>& ids)
{
    const Hash hash;
    const std::uint64_t zero = OpaqueZero();
    for (auto _ : state)
    {
        std::uint64_t previous = 0;
        for (const ElementId& id : ids)
        {
            previous = hash(ElementId(id.AsInt64() ^ static_cast<std::int64_t>(previous & zero)));
        }
        KeepScalar(previous);
    }
    SetOperationsPerIteration(state, static_cast<double>(ids.size()));
}

} // namespace

void RegisterHashLeverCases(std::size_t size, const RunSizes& sizes)
{
    if (size > sizes.largestBatchSize)
    {
        return;
    }
    for (const IdKind kind : {IdKind::Dense, IdKind::Scattered})
    {
        RegisterMapLever<UnfoldedElementIdHash>(
            DescribeCase("lever.fold.hit", "lever fold: bare Get (hit), vs unfolded loop",
                         Target::Lever),
            kind, size, "unfolded", &Workload::ShuffledIds);
        RegisterMapLever<UnfoldedElementIdHash>(
            DescribeCase("lever.fold.miss", "lever fold: bare Get (miss), vs unfolded loop",
                         Target::Lever),
            kind, size, "unfolded", &Workload::AbsentIds);
        RegisterMapLever<ThrowingElementIdHash>(
            DescribeCase("lever.noexcept.hit", "lever noexcept: bare Get (hit), vs hash may throw",
                         Target::Lever),
            kind, size, "throwing", &Workload::ShuffledIds);
        RegisterMapLever<ThrowingElementIdHash>(
            DescribeCase("lever.noexcept.miss",
                         "lever noexcept: bare Get (miss), vs hash may throw", Target::Lever),
            kind, size, "throwing", &Workload::AbsentIds);
    }
}

void RegisterHashOnlyCases()
{
    const std::string& throughput =
        DescribeCase("lever.fold.hash.throughput",
                     "lever fold: hash alone, independent, vs unfolded", Target::Lever);
    const std::string& latency = DescribeCase(
        "lever.fold.hash.latency", "lever fold: hash alone, chained, vs unfolded", Target::Lever);
    for (const char* kind : {"dense", "32-bit", "63-bit", "mixed"})
    {
        const std::string name = kind;
        AddVariant(throughput, name, kHashedIds, variant::kModule, Timing::Loop,
                   [name](benchmark::State& state)
                   { HashThroughput<ElementIdHash>(state, HashInputs(name)); });
        AddVariant(throughput, name, kHashedIds, variant::kAlternative, Timing::Loop,
                   [name](benchmark::State& state)
                   { HashThroughput<UnfoldedElementIdHash>(state, HashInputs(name)); });
        AddVariant(latency, name, kHashedIds, variant::kModule, Timing::Loop,
                   [name](benchmark::State& state)
                   { HashLatency<ElementIdHash>(state, HashInputs(name)); });
        AddVariant(latency, name, kHashedIds, variant::kAlternative, Timing::Loop,
                   [name](benchmark::State& state)
                   { HashLatency<UnfoldedElementIdHash>(state, HashInputs(name)); });
    }
}

} // namespace zavo::bench
