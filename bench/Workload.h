#pragma once

// The data every benchmark case works on, built once per table size and id kind and shared
// by the module's run and its baselines, so that all of them go over the same ids in the
// same order: the module's four caches, the ABI floor's, and the owner table in other
// containers.

#include "floor/AbiFloor.h"

#include "CollaborationCache/ElementEditPrivilegeManager.h"
#include "CollaborationCache/ElementOccupantManager.h"
#include "CollaborationCache/ElementOwnerManager.h"
#include "CollaborationCache/ElementVersionManager.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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

/// The same owner table on std::unordered_map with the standard library's identity hash of
/// the id value, and on absl::flat_hash_map: what another container would give.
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

/// The three tables of one interface that a case's runs work on: a module cache and the
/// floor's, filled through the interface's single-element Set, and a bare map, all with the
/// same entries in the same order. Each run has a table of its own, so that no run finds
/// its table warm from another's work.
template <class Interface> struct CacheTables
{
    using Value = kinds::CacheValue<Interface>;
    std::unique_ptr<Interface> module;
    std::unique_ptr<Interface> floor;
    ElementMap<Value> bare;
};

class Workload
{
public:
    Workload(IdKind kind, std::size_t size);

    std::size_t Size() const { return m_ids.size(); }
    /// The stored ids in insertion order.
    const std::vector<ElementId>& Ids() const { return m_ids; }
    /// The stored ids shuffled: the hits of the single-element cases.
    const std::vector<ElementId>& ShuffledIds();
    /// Valid ids that are not stored, shuffled; at most 2^20 of them.
    const std::vector<ElementId>& AbsentIds();
    /// Negative ids, 1024 of them.
    const std::vector<ElementId>& InvalidIds();

    /// The owner table as an element map: the argument of a batch Set into an empty cache.
    const ElementMap<long long>& OwnerMap();
    /// The same entries with other owners: a batch Set that replaces every entry.
    const ElementMap<long long>& OtherOwnerMap();

    CacheTables<IElementOwnerManager>& Owners();
    /// A second pair filled as Owners(), for the cases that change the table.
    CacheTables<IElementOwnerManager>& ScratchOwners();
    CacheTables<IElementOccupantManager>& Occupants();
    CacheTables<IElementVersionManager>& Versions();
    CacheTables<IElementEditPrivilegeManager>& EditPrivileges();

    StdHashMap& StdHashOwners();
#if ZAVO_BENCH_HAVE_ABSL
    AbslMap& AbslOwners();
#endif

    /// The workload of this kind and size, made on first use and kept for the whole run:
    /// with random interleaving any case may come next.
    static Workload& Get(IdKind kind, std::size_t size);

private:
    IdKind m_kind;
    std::vector<ElementId> m_ids;
    std::optional<std::vector<ElementId>> m_shuffled;
    std::optional<std::vector<ElementId>> m_absent;
    std::optional<std::vector<ElementId>> m_invalid;
    std::optional<ElementMap<long long>> m_ownerMap;
    std::optional<ElementMap<long long>> m_otherOwnerMap;
    std::optional<CacheTables<IElementOwnerManager>> m_owners;
    std::optional<CacheTables<IElementOwnerManager>> m_scratchOwners;
    std::optional<CacheTables<IElementOccupantManager>> m_occupants;
    std::optional<CacheTables<IElementVersionManager>> m_versions;
    std::optional<CacheTables<IElementEditPrivilegeManager>> m_editPrivileges;
    std::optional<StdHashMap> m_stdHashOwners;
#if ZAVO_BENCH_HAVE_ABSL
    std::optional<AbslMap> m_abslOwners;
#endif
};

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

} // namespace zavo::bench
