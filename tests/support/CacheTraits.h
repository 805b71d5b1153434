#pragma once

// One traits struct per cache class, so that the behaviour every cache shares is written
// once and run against each class through its platform interface.

#include "ElementOwnerManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zavo::testing
{

struct OwnerTraits
{
    using Cache = ElementOwnerManager;
    using Interface = IElementOwnerManager;
    using Value = long long;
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

inline std::vector<ElementId> Ids(std::initializer_list<std::int64_t> values)
{
    std::vector<ElementId> ids;
    for (const std::int64_t value : values)
    {
        ids.emplace_back(value);
    }
    return ids;
}

} // namespace zavo::testing
