#pragma once

// The data every benchmark case works on, built once per table size and id kind and shared
// by the module's run and its baselines, so that all of them go over the same ids in the
// same order: every kind's module cache, the ABI floor's, and the owner table in other
// containers.

#include "floor/AbiFloor.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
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

/// Returns the value that the caches of the kind of `Interface` hold for `id`: derived from the
/// id so that any entry can be restored, and different from kind to kind. A bool is false for
/// every eighth id; an int is the id modulo 1000; a long long of the kind at position k of the
/// list of kinds is 1000 k plus the id modulo 64 / 2^k (at least 1), so that each value is held
/// by 1/64 of the owner table's elements and 1/32 of the occupant table's.
template <class Interface> kinds::CacheValue<Interface> ValueOf(const ElementId& id)
{
    using Value = kinds::CacheValue<Interface>;
    if constexpr (std::is_same_v<Value, bool>)
    {
        return id.AsInt64() % 8 != 0;
    }
    else if constexpr (std::is_same_v<Value, int>)
    {
        return static_cast<int>(id.AsInt64() % 1000);
    }
    else
    {
        constexpr std::int64_t kIndex = kinds::kIndexOf<Interface, kinds::CacheInterfaces>;
        constexpr std::int64_t kPeriod = kIndex < 6 ? std::int64_t{64} >> kIndex : 1;
        return static_cast<Value>(1000 * kIndex + id.AsInt64() % kPeriod);
    }
}

/// Returns the owner table's value for `id`, for the cases of the owner cache alone.
inline long long OwnerOf(const ElementId& id)
{
    return ValueOf<IElementOwnerManager>(id);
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
    /// Returns the stored ids in insertion order.
    const std::vector<ElementId>& Ids() const { return m_ids; }
    /// Returns the stored ids shuffled: the hits of the single-element cases.
    const std::vector<ElementId>& ShuffledIds();
    /// Returns valid ids that are not stored, shuffled; at most 2^20 of them.
    const std::vector<ElementId>& AbsentIds();
    /// Returns 1024 negative ids.
    const std::vector<ElementId>& InvalidIds();

    /// Returns the owner table as an element map: the argument of a batch Set into an empty
    /// cache.
    const ElementMap<long long>& OwnerMap();
    /// Returns the same entries with other owners: a batch Set that replaces every entry.
    const ElementMap<long long>& OtherOwnerMap();

    /// Returns the tables of the kind of `Interface`, filled with ValueOf<Interface>, made on
    /// first use.
    template <class Interface> CacheTables<Interface>& Tables();
    /// Returns the owner tables, for the cases of the owner cache alone.
    CacheTables<IElementOwnerManager>& Owners() { return Tables<IElementOwnerManager>(); }
    /// Returns a second set filled as Owners(), for the cases that change the table.
    CacheTables<IElementOwnerManager>& ScratchOwners();

    StdHashMap& StdHashOwners();
#if ZAVO_BENCH_HAVE_ABSL
    AbslMap& AbslOwners();
#endif

    /// Returns the workload of this kind and size, made on first use and kept for the whole
    /// run: with random interleaving any case may come next.
    static Workload& Get(IdKind kind, std::size_t size);

private:
    IdKind m_kind;
    std::vector<ElementId> m_ids;
    std::optional<std::vector<ElementId>> m_shuffled;
    std::optional<std::vector<ElementId>> m_absent;
    std::optional<std::vector<ElementId>> m_invalid;
    std::optional<ElementMap<long long>> m_ownerMap;
    std::optional<ElementMap<long long>> m_otherOwnerMap;
    template <class List> struct TablesOfEach;
    template <class... Interfaces> struct TablesOfEach<kinds::TypeList<Interfaces...>>
    {
        using type = std::tuple<std::optional<CacheTables<Interfaces>>...>;
    };
    /// Every kind's tables, in the order of the list of kinds, each made on first use.
    typename TablesOfEach<kinds::CacheInterfaces>::type m_tables;
    std::optional<CacheTables<IElementOwnerManager>> m_scratchOwners;
    std::optional<StdHashMap> m_stdHashOwners;
#if ZAVO_BENCH_HAVE_ABSL
    std::optional<AbslMap> m_abslOwners;
#endif
};

// The three tables are filled one id at a time each in turn, so that their nodes interleave
// on the heap and none gets better memory than the others: filled one table after the other,
// the first one built takes the chunks that earlier work freed, and its walks were slower
// than those of the tables built after it, as reverse_lookup.owner_cache at 1,000 entries
// showed.
/// Makes the tables of the kind of `Interface` with `ids` and ValueOf<Interface>.
template <class Interface> CacheTables<Interface> FilledTables(const std::vector<ElementId>& ids)
{
    using Cache = typename kinds::CacheDescription<Interface>::Class;
    CacheTables<Interface> tables{std::make_unique<Cache>(), MakeFloor<Interface>(), {}};
    for (const ElementId& id : ids)
    {
        tables.module->Set(id, ValueOf<Interface>(id));
        tables.floor->Set(id, ValueOf<Interface>(id));
        tables.bare.insert_or_assign(id, ValueOf<Interface>(id));
    }
    return tables;
}

template <class Interface> CacheTables<Interface>& Workload::Tables()
{
    std::optional<CacheTables<Interface>>& slot =
        std::get<std::optional<CacheTables<Interface>>>(m_tables);
    if (!slot)
    {
        slot.emplace(FilledTables<Interface>(m_ids));
    }
    return *slot;
}

/// Returns `object` as the compiler can no longer see through: calls through it stay
/// virtual, as they are for the platform, which holds caches by their interfaces.
// Register-only barriers: benchmark::DoNotOptimize on an lvalue uses the constraint
// "+m,r", with which GCC 12 at -O3 lost values here (a call went through an uninitialised
// stack slot, and a loop whose result fed only such a barrier was dropped).
template <class T> T& Opaque(T& object)
{
    T* pointer = &object;
    asm volatile("" : "+r"(pointer));
    return *pointer;
}

/// Makes the compiler compute `value`: it is read here.
template <class T> void KeepScalar(T value)
{
    asm volatile("" : : "r"(value));
}

/// Makes the compiler build `object` in full: all of memory may be read here.
template <class T> void KeepObject(const T& object)
{
    asm volatile("" : : "r"(&object) : "memory");
}

} // namespace zavo::bench
