#pragma once

// A cache class's traits for the typed suites, so that the behaviour every cache shares is
// written once and run against each class through its platform interface.

#include "CacheClasses.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zavo::testing
{

/// Returns the element ids of `values`, in order.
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

/// Where a class's sample values start, so that two kinds' samples differ: 100 apart, in the
/// order of the list of kinds.
template <class Class>
inline constexpr int kSampleBase = 100 *
                                   (static_cast<int>(kinds::kIndexOf<Class, CacheClasses>) + 1);

/// The class's description and what the tests expect of it, and the test data every suite
/// draws on.
template <class CacheClass>
struct CacheTraits : kinds::DescriptionOf<CacheClass>, CacheExpectations<CacheClass>
{
    using Cache = CacheClass;
    using Description = kinds::DescriptionOf<CacheClass>;
    using typename Description::Interface;
    using typename Description::Value;

    /// Returns storable values, each different from its neighbours and from the not-found
    /// value.
    static Value Sample(int index)
    {
        if constexpr (std::is_same_v<Value, bool>)
        {
            return index % 2 == 0;
        }
        else
        {
            return static_cast<Value>(kSampleBase<CacheClass>) + index;
        }
    }

    /// Runs the batch Get of the class, as a map of element to answer.
    static ElementMap<Value> BatchGet(const Interface& cache, const std::vector<ElementId>& ids)
    {
        if constexpr (Description::kReturningBatchGet)
        {
            return cache.Get(ids);
        }
        else
        {
            ElementMap<Value> answers;
            cache.Get(ids, answers);
            return answers;
        }
    }

    /// Runs every batch Get form the class has, by name, each as a map of element to answer.
    static std::vector<std::pair<const char*, ElementMap<Value>>>
    EveryBatchGet(const Interface& cache, const std::vector<ElementId>& ids)
    {
        std::vector<std::pair<const char*, ElementMap<Value>>> forms;
        if constexpr (Description::kReturningBatchGet)
        {
            forms.emplace_back("returning", cache.Get(ids));
        }
        if constexpr (Description::kFillingBatchGet)
        {
            ElementMap<Value> answers;
            cache.Get(ids, answers);
            forms.emplace_back("filling", std::move(answers));
        }
        return forms;
    }

    /// Gives the cache a few entries that depend on `seed`.
    static void Fill(Cache& cache, int seed)
    {
        if constexpr (std::is_same_v<Value, bool>)
        {
            cache.Set(ElementId(seed), seed % 2 == 0);
        }
        else if constexpr (std::is_same_v<Value, int>)
        {
            cache.Set(ElementId(seed), seed % 7);
        }
        else
        {
            cache.Set(ElementId(seed), 10 * kSampleBase<CacheClass> + seed);
        }
        if constexpr (Description::kLockGroups)
        {
            cache.SetElementsLock(L"group-" + std::to_wstring(seed), Ids({seed, seed + 1}));
        }
    }

    /// Returns everything the cache holds, comparable with ==: the values, and the lock groups
    /// where the kind has them.
    static auto Snapshot(const Cache& cache)
    {
        if constexpr (Description::kLockGroups)
        {
            return std::pair<ElementMap<Value>, ElementLockGroupMap>{cache.GetAll(),
                                                                     cache.GetAllElementsLock()};
        }
        else
        {
            return ElementMap<Value>(cache.GetAll());
        }
    }
};

namespace detail
{
template <class List> struct TraitsTypes;
template <class... Classes> struct TraitsTypes<kinds::TypeList<Classes...>>
{
    using type = ::testing::Types<CacheTraits<Classes>...>;
};
template <class Class> struct AnyClass : std::true_type
{
};
template <class Class> struct WithMoveMembers
{
    static constexpr bool value = CacheExpectations<Class>::kMoveMembers;
};
template <class Class> struct WithoutMoveMembers
{
    static constexpr bool value = !CacheExpectations<Class>::kMoveMembers;
};
template <class Class> struct WithReverseLookup
{
    static constexpr bool value = kinds::DescriptionOf<Class>::kReverseLookup;
};
template <class Class> struct WithReturningBatchGet
{
    static constexpr bool value = kinds::DescriptionOf<Class>::kReturningBatchGet;
};
template <class Class> struct WithFillingBatchGet
{
    static constexpr bool value = kinds::DescriptionOf<Class>::kFillingBatchGet;
};
} // namespace detail

/// The traits of the cache classes that `Predicate<Class>::value` selects, as the type list
/// of a typed suite.
template <template <class> class Predicate>
using CachesWhere = typename detail::TraitsTypes<kinds::TypesWhere<Predicate, CacheClasses>>::type;

/// The typed suites' lists, each derived from the descriptions.
using AllCaches = CachesWhere<detail::AnyClass>;
using MovableCaches = CachesWhere<detail::WithMoveMembers>;
using CopyOnlyCaches = CachesWhere<detail::WithoutMoveMembers>;
using ReverseLookupCaches = CachesWhere<detail::WithReverseLookup>;
using ReturningBatchGetCaches = CachesWhere<detail::WithReturningBatchGet>;
using FillingBatchGetCaches = CachesWhere<detail::WithFillingBatchGet>;

/// Wraps a cache class and counts the calls that reach its single-element operations
/// through their virtual slots, keeps the ids they were given in call order, and runs
/// `beforeEachCall` (when set) before each one: an override changing the cache under a batch
/// form.
template <class Cache, class Value> class CountingCache : public Cache
{
public:
    using Cache::Delete;
    using Cache::Get;
    using Cache::Set;

    void Set(const ElementId& element, Value value) override
    {
        ++sets;
        Called(element);
        Cache::Set(element, value);
    }
    Value Get(const ElementId& element) const override
    {
        ++gets;
        Called(element);
        return Cache::Get(element);
    }
    void Delete(const ElementId& element) override
    {
        ++deletes;
        Called(element);
        Cache::Delete(element);
    }

    int sets = 0;
    mutable int gets = 0;
    int deletes = 0;
    mutable std::vector<ElementId> calledWith;
    std::function<void(CountingCache&)> beforeEachCall;

private:
    void Called(const ElementId& element) const
    {
        calledWith.push_back(element);
        if (beforeEachCall)
        {
            // A const Get's override may still reach the cache through a pointer it keeps.
            beforeEachCall(const_cast<CountingCache&>(*this));
        }
    }
};

/// A host's class derived from a cache class whose single-element operations act on another
/// element than the one named: the element `kShift` further on. What a batch form stores,
/// answers or removes then shows whether it went through the overridden slots.
template <class Cache, class Value> class ShiftingCache : public Cache
{
public:
    static constexpr std::int64_t kShift = 1000;

    using Cache::Delete;
    using Cache::Get;
    using Cache::Set;

    void Set(const ElementId& element, Value value) override
    {
        Cache::Set(Shifted(element), value);
    }
    Value Get(const ElementId& element) const override { return Cache::Get(Shifted(element)); }
    void Delete(const ElementId& element) override { Cache::Delete(Shifted(element)); }

private:
    static ElementId Shifted(const ElementId& element)
    {
        return ElementId(element.AsInt64() + kShift);
    }
};

} // namespace zavo::testing
