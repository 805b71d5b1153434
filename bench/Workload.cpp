#include "Workload.h"

#include <algorithm>
#include <map>
#include <random>
#include <unordered_set>
#include <utility>

namespace zavo::bench
{
namespace
{

constexpr std::size_t kMaxAbsentIds = std::size_t{1} << 20U;
constexpr std::size_t kInvalidIds = 1024;
// Workloads up to this size are kept together; a larger one is kept alone among the large.
constexpr std::size_t kLargestKeptBeside = 1'000'000;

// Returns a generator with a fixed seed per id kind and size: every run and every case sees
// the same ids.
std::mt19937_64 RandomFor(IdKind kind, std::size_t size)
{
    // Kinds lie 0x1000000 apart, so their seeds cannot meet while size stays below 16,777,216.
    // Callers add 1, 2 or 3 to the size to draw a stream other than the one that made the ids.
    return std::mt19937_64(0x5eed0000ULL + static_cast<std::uint64_t>(kind) * 0x1000000ULL + size);
}

std::int64_t RandomNonNegative(std::mt19937_64& random)
{
    // Dropping one of the 64 random bits leaves 0 to 2^63-1, so the cast cannot give a negative,
    // and thus invalid, id.
    return static_cast<std::int64_t>(random() >> 1U);
}

std::vector<ElementId> MakeIds(IdKind kind, std::size_t size)
{
    std::vector<ElementId> ids;
    ids.reserve(size);
    if (kind == IdKind::Dense)
    {
        for (std::size_t index = 0; index < size; ++index)
        {
            ids.emplace_back(static_cast<std::int64_t>(index));
        }
        return ids;
    }
    std::mt19937_64 random = RandomFor(kind, size);
    std::unordered_set<std::int64_t> seen;
    seen.reserve(size);
    // Counts accepted ids rather than draws, because a repeated value is dropped and drawn again.
    // The ids keep the order of drawing, which becomes the tables' insertion order.
    while (ids.size() < size)
    {
        const std::int64_t value = RandomNonNegative(random);
        if (seen.insert(value).second)
        {
            ids.emplace_back(value);
        }
    }
    return ids;
}

using WorkloadMap = std::map<std::pair<IdKind, std::size_t>, std::unique_ptr<Workload>>;

// Never destroyed: the workloads stay until the process ends, which gives their memory back at
// once. Freed node by node, the tables of one workload of 10,000,000 entries took longer than
// its cases took to run.
WorkloadMap& Workloads()
{
    static auto* const workloads = new WorkloadMap;
    return *workloads;
}

} // namespace

Workload::Workload(IdKind kind, std::size_t size) : m_kind(kind), m_ids(MakeIds(kind, size)) {}

const std::vector<ElementId>& Workload::ShuffledIds()
{
    if (!m_shuffled)
    {
        // Shuffles a copy, since Ids() must keep the insertion order.
        m_shuffled = m_ids;
        std::mt19937_64 random = RandomFor(m_kind, m_ids.size() + 1);
        std::shuffle(m_shuffled->begin(), m_shuffled->end(), random);
    }
    return *m_shuffled;
}

const std::vector<ElementId>& Workload::AbsentIds()
{
    if (!m_absent)
    {
        const std::size_t count = std::min(m_ids.size(), kMaxAbsentIds);
        std::vector<ElementId> absent;
        absent.reserve(count);
        if (m_kind == IdKind::Dense)
        {
            for (std::size_t index = 0; index < count; ++index)
            {
                // Stored dense ids end at n-1, so these start at n: 1000 to 1999 for a table of
                // 1000.
                absent.emplace_back(static_cast<std::int64_t>(m_ids.size() + index));
            }
        }
        else
        {
            // Builds the owner tables if no case has asked for them yet. Their keys must still be
            // exactly the stored ids, or the misses drawn here could be hits.
            const ElementMap<long long>& stored = Owners().module->GetAll();
            std::mt19937_64 random = RandomFor(m_kind, m_ids.size() + 2);
            std::unordered_set<std::int64_t> seen;
            while (absent.size() < count)
            {
                const ElementId id(RandomNonNegative(random));
                // The first test rejects stored ids, the second an id already drawn, so the list
                // has no duplicates.
                if (!stored.contains(id) && seen.insert(id.AsInt64()).second)
                {
                    absent.push_back(id);
                }
            }
        }
        std::mt19937_64 random = RandomFor(m_kind, m_ids.size() + 3);
        std::shuffle(absent.begin(), absent.end(), random);
        m_absent = std::move(absent);
    }
    return *m_absent;
}

const std::vector<ElementId>& Workload::InvalidIds()
{
    if (!m_invalid)
    {
        std::vector<ElementId> invalid;
        invalid.reserve(kInvalidIds);
        for (std::size_t index = 0; index < kInvalidIds; ++index)
        {
            // Starts at -1, because 0 is a valid id; the last one is -1024.
            invalid.emplace_back(-1 - static_cast<std::int64_t>(index));
        }
        m_invalid = std::move(invalid);
    }
    return *m_invalid;
}

namespace
{

/// Returns `slot`'s object, made by `make` on first use.
template <class Slot, class Make> auto& BuiltOnce(Slot& slot, Make make)
{
    if (!slot)
    {
        // The object is made before the slot is touched, so if `make` throws, the slot stays empty
        // and the next call tries again.
        slot.emplace(make());
    }
    return *slot;
}

// `keyOf` turns an id into the map's key type: the id itself for an ElementMap, its integer value
// for the other containers.
template <class Map, class KeyOf, class ValueOf>
Map MakeMap(const std::vector<ElementId>& ids, KeyOf keyOf, ValueOf valueOf)
{
    Map map;
    for (const ElementId& id : ids)
    {
        map.insert_or_assign(keyOf(id), valueOf(id));
    }
    return map;
}

ElementId SameId(const ElementId& id)
{
    return id;
}

std::int64_t IdValue(const ElementId& id)
{
    return id.AsInt64();
}

// OwnerOf gives 0 to 63 for stored ids, so this gives 64 to 127 and no entry has the same owner in
// both maps. Id 130 has owner 2 there and 66 here.
long long OtherOwnerOf(const ElementId& id)
{
    return OwnerOf(id) + 64;
}

} // namespace

const ElementMap<long long>& Workload::OwnerMap()
{
    return BuiltOnce(m_ownerMap,
                     [this] { return MakeMap<ElementMap<long long>>(m_ids, &SameId, &OwnerOf); });
}

const ElementMap<long long>& Workload::OtherOwnerMap()
{
    return BuiltOnce(m_otherOwnerMap, [this]
                     { return MakeMap<ElementMap<long long>>(m_ids, &SameId, &OtherOwnerOf); });
}

CacheTables<IElementOwnerManager>& Workload::ScratchOwners()
{
    return BuiltOnce(m_scratchOwners, [this] { return FilledTables<IElementOwnerManager>(m_ids); });
}

StdHashMap& Workload::StdHashOwners()
{
    return BuiltOnce(m_stdHashOwners,
                     [this] { return MakeMap<StdHashMap>(m_ids, &IdValue, &OwnerOf); });
}

#if ZAVO_BENCH_HAVE_ABSL
AbslMap& Workload::AbslOwners()
{
    return BuiltOnce(m_abslOwners, [this] { return MakeMap<AbslMap>(m_ids, &IdValue, &OwnerOf); });
}
#endif

Workload& Workload::Get(IdKind kind, std::size_t size)
{
    auto& workloads = Workloads();
    if (size > kLargestKeptBeside && !workloads.contains({kind, size}))
    {
        // Two workloads of 10^7 entries, with every table their cases make, would hold some
        // 11 GB: a large one replaces the other large ones.
        std::erase_if(workloads,
                      [](const auto& entry) { return entry.first.second > kLargestKeptBeside; });
    }
    std::unique_ptr<Workload>& workload = workloads[{kind, size}];
    if (!workload)
    {
        workload = std::make_unique<Workload>(kind, size);
    }
    return *workload;
}

} // namespace zavo::bench
