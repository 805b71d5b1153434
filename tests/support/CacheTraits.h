#pragma once

// One traits struct per cache class, so that the behaviour every cache shares is written
// once and run against each class through its platform interface.

#include "CollaborationCache/ElementEditPrivilegeManager.h"
#include "CollaborationCache/ElementOccupantManager.h"
#include "CollaborationCache/ElementOwnerManager.h"
#include "CollaborationCache/ElementVersionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zavo::testing
{

inline std::vector<ElementId> Ids(std::initializer_list<std::int64_t> values)
{
    std::vector<ElementId> ids;
    ids.reserve(values.size());
    for (const std::int64_t value : values)
    {
        ids.emplace_back(value);
    }
    return ids;
}

/// What every traits struct shares: the class's source file and state of a plain cache.
template <class CacheClass, class InterfaceClass, class ValueType> struct SingleMapTraits
{
    using Cache = CacheClass;
    using Interface = InterfaceClass;
    using Value = ValueType;

    /// Everything the cache holds, comparable with ==.
    static ElementMap<Value> Snapshot(const Cache& cache) { return cache.GetAll(); }
};

struct OwnerTraits : SingleMapTraits<ElementOwnerManager, IElementOwnerManager, long long>
{
    static constexpr const char* kClassName = "ElementOwnerManager";
    static constexpr const char* kSourceFile =
        "ZavoSdk/Cache/CollaborationCache/ElementOwnerManager.cpp";
    static constexpr const wchar_t* kAuthor = L"collaboration-cache-core";
    static constexpr Value kNotFound = -1;
    static constexpr const wchar_t* kRefusedValueMessage = L"ownerId = -1";

    /// Storable values, each different from its neighbours and from the not-found value.
    static Value Sample(int index) { return 100 + index; }

    /// The batch Get of the class, as a map of element to answer.
    static ElementMap<Value> BatchGet(const Interface& cache, const std::vector<ElementId>& ids)
    {
        return cache.Get(ids);
    }

    /// Gives the cache a few entries that depend on `seed`.
    static void Fill(Cache& cache, int seed) { cache.Set(ElementId(seed), 1000 + seed); }
};

struct OccupantTraits : SingleMapTraits<ElementOccupantManager, IElementOccupantManager, long long>
{
    static constexpr const char* kClassName = "ElementOccupantManager";
    static constexpr const char* kSourceFile =
        "ZavoSdk/Cache/CollaborationCache/ElementOccupantManager.cpp";
    static constexpr const wchar_t* kAuthor = L"collaboration-cache-occupancy";
    static constexpr Value kNotFound = -1;
    static constexpr const wchar_t* kRefusedValueMessage = L"occupantId = -1";

    static Value Sample(int index) { return 200 + index; }
    static ElementMap<Value> BatchGet(const Interface& cache, const std::vector<ElementId>& ids)
    {
        return cache.Get(ids);
    }
    static void Fill(Cache& cache, int seed) { cache.Set(ElementId(seed), 2000 + seed); }
};

struct VersionTraits : SingleMapTraits<ElementVersionManager, IElementVersionManager, int>
{
    static constexpr const char* kClassName = "ElementVersionManager";
    static constexpr const char* kSourceFile =
        "ZavoSdk/Cache/CollaborationCache/ElementVersionManager.cpp";
    static constexpr const wchar_t* kAuthor = L"collaboration-cache-core";
    static constexpr Value kNotFound = -1;

    static Value Sample(int index) { return 3 + index; }
    static ElementMap<Value> BatchGet(const Interface& cache, const std::vector<ElementId>& ids)
    {
        return cache.Get(ids);
    }
    static void Fill(Cache& cache, int seed) { cache.Set(ElementId(seed), seed % 7); }
};

struct EditPrivilegeTraits
    : SingleMapTraits<ElementEditPrivilegeManager, IElementEditPrivilegeManager, bool>
{
    static constexpr const char* kClassName = "ElementEditPrivilegeManager";
    static constexpr const char* kSourceFile =
        "ZavoSdk/Cache/CollaborationCache/ElementEditPrivilegeManager.cpp";
    static constexpr const wchar_t* kAuthor = L"collaboration-cache-core";
    static constexpr Value kNotFound = false;

    static Value Sample(int index) { return index % 2 == 0; }
    static ElementMap<Value> BatchGet(const Interface& cache, const std::vector<ElementId>& ids)
    {
        ElementMap<Value> privileges;
        cache.Get(ids, privileges);
        return privileges;
    }
    static void Fill(Cache& cache, int seed)
    {
        cache.Set(ElementId(seed), seed % 2 == 0);
        cache.SetElementsLock(L"group-" + std::to_wstring(seed), Ids({seed, seed + 1}));
    }
    /// Flags and lock groups both.
    static std::pair<ElementMap<bool>, ElementLockGroupMap> Snapshot(const Cache& cache)
    {
        return {cache.GetAll(), cache.GetAllElementsLock()};
    }
};

/// Wraps a cache class and counts the calls that reach its single-element operations
/// through their virtual slots.
template <class Cache, class Value> class CountingCache : public Cache
{
public:
    using Cache::Delete;
    using Cache::Get;
    using Cache::Set;

    void Set(const ElementId& element, Value value) override
    {
        ++sets;
        Cache::Set(element, value);
    }
    Value Get(const ElementId& element) const override
    {
        ++gets;
        return Cache::Get(element);
    }
    void Delete(const ElementId& element) override
    {
        ++deletes;
        Cache::Delete(element);
    }

    int sets = 0;
    mutable int gets = 0;
    int deletes = 0;
};

} // namespace zavo::testing
