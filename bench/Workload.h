#pragma once

// The data every benchmark case works on, built once per id kind and size and shared by the
// module's case and its baselines, so that both run over the same ids in the same order.

#include "CollaborationCache/ElementEditPrivilegeManager.h"
#include "CollaborationCache/ElementOccupantManager.h"
#include "CollaborationCache/ElementOwnerManager.h"
#include "CollaborationCache/ElementVersionManager.h"

#include "zavo/DebugMessageMgr.h"
#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#if ZAVO_BENCH_HAVE_ABSL
#include <absl/container/flat_hash_map.h>
#endif

namespace zavo::bench
{

/// Dense ids are 0..n-1; scattered ids are distinct pseudo-random values over the whole
/// non-negative 63-bit range.
enum class IdKind
{
    Dense,
    Scattered
};

const char* IdKindName(IdKind kind);

/// The same table on std::unordered_map with the standard library's identity hash of the
/// id value, and on absl::flat_hash_map: what another container would give.
using StdHashMap = std::unordered_map<std::int64_t, long long>;
#if ZAVO_BENCH_HAVE_ABSL
using AbslMap = absl::flat_hash_map<std::int64_t, long long>;
#endif

/// The values the caches hold, derived from the id so that any entry can be restored.
inline long long OwnerOf(const ElementId& id)
{
    return id.AsInt64() % 64;
}
inline long long OccupantOf(const ElementId& id)
{
    return 1000 + id.AsInt64() % 32;
}
inline int VersionOf(const ElementId& id)
{
    return static_cast<int>(id.AsInt64() % 1000);
}
inline bool EditableOf(const ElementId& id)
{
    return id.AsInt64() % 8 != 0;
}

/// Sets `valueOf(id)` for every id, in order, through the cache's interface `Interface`.
template <class Interface, class Cache, class ValueOf>
void SetEach(Cache& cache, const std::vector<ElementId>& ids, ValueOf valueOf)
{
    Interface& face = cache;
    for (const ElementId& id : ids)
    {
        face.Set(id, valueOf(id));
    }
}

/// Stores `keyOf(id)` -> `valueOf(id)` for every id, in order.
template <class Map, class KeyOf, class ValueOf>
void InsertEach(Map& map, const std::vector<ElementId>& ids, KeyOf keyOf, ValueOf valueOf)
{
    for (const ElementId& id : ids)
    {
        map.insert_or_assign(keyOf(id), valueOf(id));
    }
}

/// The keys of the tables: the id itself in an ElementMap, its value in the context
/// containers.
inline ElementId SameId(const ElementId& id)
{
    return id;
}
inline std::int64_t IdValue(const ElementId& id)
{
    return id.AsInt64();
}

/// A number of entries of one id kind, with the four caches filled through their
/// single-element Set in `ids` order, and the same owner table in other containers. Each
/// member is built on first use.
class Workload
{
public:
    Workload(IdKind kind, std::size_t size);

    IdKind Kind() const { return m_kind; }
    std::size_t Size() const { return m_ids.size(); }

    /// The stored ids in insertion order.
    const std::vector<ElementId>& Ids() const { return m_ids; }
    /// The stored ids in a shuffled order: the hits of single-element cases.
    const std::vector<ElementId>& ShuffledIds();
    /// Valid ids that are not stored, shuffled; at most 2^20 of them.
    const std::vector<ElementId>& AbsentIds();
    /// Negative ids, 1024 of them.
    const std::vector<ElementId>& InvalidIds();

    /// The owner table as an element map, in `ids` order: the argument of a batch Set.
    const ElementMap<long long>& OwnerMap();
    /// The same entries with other owners: a batch Set that replaces every entry.
    const ElementMap<long long>& OtherOwnerMap();

    ElementOwnerManager& Owners();
    /// A second owner cache filled as Owners(), for cases that change values or replace the
    /// table.
    ElementOwnerManager& ScratchOwners();
    ElementOccupantManager& Occupants();
    ElementVersionManager& Versions();
    ElementEditPrivilegeManager& EditPrivileges();

    StdHashMap& StdHashOwners();
#if ZAVO_BENCH_HAVE_ABSL
    AbslMap& AbslOwners();
#endif

    /// A further object of this workload, made by `make` on first use under `name`.
    template <class T, class Make> T& Extra(const std::string& name, Make make)
    {
        std::shared_ptr<void>& slot = m_extras[name];
        if (!slot)
        {
            slot = std::make_shared<T>(make());
        }
        return *static_cast<T*>(slot.get());
    }

    /// The workload of this kind and size, made on first use.
    static Workload& Get(IdKind kind, std::size_t size);
    /// Frees every workload; the next Get makes a new one.
    static void ReleaseAll();

private:
    IdKind m_kind;
    std::vector<ElementId> m_ids;
    std::optional<std::vector<ElementId>> m_shuffled;
    std::optional<std::vector<ElementId>> m_absent;
    std::optional<std::vector<ElementId>> m_invalid;
    std::unique_ptr<ElementMap<long long>> m_ownerMap;
    std::unique_ptr<ElementMap<long long>> m_otherOwnerMap;
    std::unique_ptr<ElementOwnerManager> m_owners;
    std::unique_ptr<ElementOwnerManager> m_scratchOwners;
    std::unique_ptr<ElementOccupantManager> m_occupants;
    std::unique_ptr<ElementVersionManager> m_versions;
    std::unique_ptr<ElementEditPrivilegeManager> m_editPrivileges;
    std::unique_ptr<StdHashMap> m_stdHashOwners;
#if ZAVO_BENCH_HAVE_ABSL
    std::unique_ptr<AbslMap> m_abslOwners;
#endif
    std::map<std::string, std::shared_ptr<void>> m_extras;
};

/// The caches of a workload by their interfaces, for cases that run on any of them.
inline IElementOwnerManager& OwnersOf(Workload& workload)
{
    return workload.Owners();
}
inline IElementOccupantManager& OccupantsOf(Workload& workload)
{
    return workload.Occupants();
}
inline IElementVersionManager& VersionsOf(Workload& workload)
{
    return workload.Versions();
}
inline IElementEditPrivilegeManager& EditPrivilegesOf(Workload& workload)
{
    return workload.EditPrivileges();
}

/// `object` as the compiler can no longer see through: calls through it stay virtual, as
/// they are for the platform, which holds caches by their interfaces.
// Register-only barriers: benchmark::DoNotOptimize on an lvalue uses the constraint
// "+m,r", with which GCC 12 at -O3 lost values here (a call went through an uninitialised
// stack slot, and a loop whose result fed only such a barrier was dropped).
template <class T> T& Opaque(T& object)
{
    T* pointer = &object;
    asm volatile("" : "+r"(pointer));
    return *pointer;
}

/// A zero the compiler cannot see through.
inline std::uint64_t OpaqueZero()
{
    std::uint64_t zero = 0;
    asm volatile("" : "+r"(zero));
    return zero;
}

/// The compiler must compute `value`: it is read here.
template <class T> void KeepScalar(T value)
{
    asm volatile("" : : "r"(value));
}

/// The compiler must build `object` in full: all of memory may be read here.
template <class T> void KeepObject(const T& object)
{
    asm volatile("" : : "r"(&object) : "memory");
}

/// The debug-warning sink of the whole run: drops every warning and counts it, so that a
/// case can check it issued exactly the warnings it meant to.
class CountingWarningSink final : public IDebugWarningSink
{
public:
    // A load and a store rather than an atomic increment: warnings come from one thread at
    // a time, and a locked increment would add its own cost to the warning path measured.
    void OnDebugWarning(const DebugWarning& /*warning*/) override
    {
        m_count.store(m_count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    std::int64_t Count() const { return m_count.load(std::memory_order_relaxed); }

    /// The sink that main installs for the whole run.
    static CountingWarningSink& Instance();

private:
    std::atomic<std::int64_t> m_count{0};
};

/// Sets the case's per-iteration operation count, from which the table's time per
/// operation is derived.
void SetOperationsPerIteration(benchmark::State& state, double operations);

} // namespace zavo::bench
