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

// A fixed seed per id kind and size: every run and every case sees the same ids.
std::mt19937_64 RandomFor(IdKind kind, std::size_t size)
{
    return std::mt19937_64(0x5eed0000ULL + static_cast<std::uint64_t>(kind) * 0x1000000ULL + size);
}

std::int64_t RandomNonNegative(std::mt19937_64& random)
{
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

std::map<std::pair<IdKind, std::size_t>, std::unique_ptr<Workload>>& Workloads()
{
    static std::map<std::pair<IdKind, std::size_t>, std::unique_ptr<Workload>> workloads;
    return workloads;
}

} // namespace

const char* IdKindName(IdKind kind)
{
    return kind == IdKind::Dense ? "dense" : "scattered";
}

Workload::Workload(IdKind kind, std::size_t size) : m_kind(kind), m_ids(MakeIds(kind, size)) {}

const std::vector<ElementId>& Workload::ShuffledIds()
{
    if (!m_shuffled)
    {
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
                absent.emplace_back(static_cast<std::int64_t>(m_ids.size() + index));
            }
        }
        else
        {
            const ElementMap<long long>& stored = Owners().GetAll();
            std::mt19937_64 random = RandomFor(m_kind, m_ids.size() + 2);
            std::unordered_set<std::int64_t> seen;
            while (absent.size() < count)
            {
                const ElementId id(RandomNonNegative(random));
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
            invalid.emplace_back(-1 - static_cast<std::int64_t>(index));
        }
        m_invalid = std::move(invalid);
    }
    return *m_invalid;
}

const ElementMap<long long>& Workload::OwnerMap()
{
    if (!m_ownerMap)
    {
        ElementMap<long long> owners;
        for (const ElementId& id : m_ids)
        {
            owners.insert_or_assign(id, OwnerOf(id));
        }
        m_ownerMap = std::move(owners);
    }
    return *m_ownerMap;
}

const ElementMap<long long>& Workload::OtherOwnerMap()
{
    if (!m_otherOwnerMap)
    {
        ElementMap<long long> owners;
        for (const ElementId& id : m_ids)
        {
            owners.insert_or_assign(id, OwnerOf(id) + 64);
        }
        m_otherOwnerMap = std::move(owners);
    }
    return *m_otherOwnerMap;
}

namespace
{
std::unique_ptr<ElementOwnerManager> MakeOwners(const std::vector<ElementId>& ids)
{
    auto owners = std::make_unique<ElementOwnerManager>();
    IElementOwnerManager& cache = *owners;
    for (const ElementId& id : ids)
    {
        cache.Set(id, OwnerOf(id));
    }
    return owners;
}
} // namespace

ElementOwnerManager& Workload::Owners()
{
    if (!m_owners)
    {
        m_owners = MakeOwners(m_ids);
    }
    return *m_owners;
}

ElementOwnerManager& Workload::ScratchOwners()
{
    if (!m_scratchOwners)
    {
        m_scratchOwners = MakeOwners(m_ids);
    }
    return *m_scratchOwners;
}

ElementOccupantManager& Workload::Occupants()
{
    if (!m_occupants)
    {
        m_occupants = std::make_unique<ElementOccupantManager>();
        IElementOccupantManager& cache = *m_occupants;
        for (const ElementId& id : m_ids)
        {
            cache.Set(id, OccupantOf(id));
        }
    }
    return *m_occupants;
}

ElementVersionManager& Workload::Versions()
{
    if (!m_versions)
    {
        m_versions = std::make_unique<ElementVersionManager>();
        IElementVersionManager& cache = *m_versions;
        for (const ElementId& id : m_ids)
        {
            cache.Set(id, VersionOf(id));
        }
    }
    return *m_versions;
}

ElementEditPrivilegeManager& Workload::EditPrivileges()
{
    if (!m_editPrivileges)
    {
        m_editPrivileges = std::make_unique<ElementEditPrivilegeManager>();
        IElementEditPrivilegeManager& cache = *m_editPrivileges;
        for (const ElementId& id : m_ids)
        {
            cache.Set(id, EditableOf(id));
        }
    }
    return *m_editPrivileges;
}

StdHashMap& Workload::StdHashOwners()
{
    if (!m_stdHashOwners)
    {
        m_stdHashOwners = std::make_unique<StdHashMap>();
        for (const ElementId& id : m_ids)
        {
            m_stdHashOwners->insert_or_assign(id.AsInt64(), OwnerOf(id));
        }
    }
    return *m_stdHashOwners;
}

#if ZAVO_BENCH_HAVE_ABSL
AbslMap& Workload::AbslOwners()
{
    if (!m_abslOwners)
    {
        m_abslOwners = std::make_unique<AbslMap>();
        for (const ElementId& id : m_ids)
        {
            m_abslOwners->insert_or_assign(id.AsInt64(), OwnerOf(id));
        }
    }
    return *m_abslOwners;
}
#endif

Workload& Workload::Get(IdKind kind, std::size_t size)
{
    std::unique_ptr<Workload>& workload = Workloads()[{kind, size}];
    if (!workload)
    {
        workload = std::make_unique<Workload>(kind, size);
    }
    return *workload;
}

void Workload::ReleaseAll()
{
    Workloads().clear();
}

CountingWarningSink& CountingWarningSink::Instance()
{
    static CountingWarningSink sink;
    return sink;
}

void SetOperationsPerIteration(benchmark::State& state, double operations)
{
    // Averaged over the threads of a multi-threaded case, where the default would add them.
    state.counters["ops"] = benchmark::Counter(operations, benchmark::Counter::kAvgThreads);
}

} // namespace zavo::bench
