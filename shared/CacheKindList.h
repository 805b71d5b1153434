#pragma once

// The list of cache kinds, for the code around the module that must tell the kinds apart: the
// tests, the fuzz targets, the sample host and the benchmarks.
//
// Use: link the CMake target `zavo_cache_kind_list` and include "CacheKindList.h".
//   CacheDescription<IElementOwnerManager>  one kind, by its interface: Interface, Value,
//       kKindName and kCreate (written here) and kReverseLookup, kReturningBatchGet,
//       kFillingBatchGet, kLockGroups (derived from the interface's declarations);
//   DescriptionOf<ElementOwnerManager>      the same for a class, by the interface it
//       implements (the class's header must be included where this is used);
//   CacheInterfaces                         the four interfaces as a TypeList, and
//   TypesWhere<Predicate>                   those a predicate template selects.
// What the tests expect of each kind's values and warnings is theirs alone, in
// tests/support/CacheClasses.h.

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/ICollaborationCacheComponent.h"
#include "zavo/IElementEditPrivilegeManager.h"
#include "zavo/IElementOccupantManager.h"
#include "zavo/IElementOwnerManager.h"
#include "zavo/IElementVersionManager.h"

#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

namespace zavo::kinds
{

template <class... Types> struct TypeList
{
};

/// The interfaces of the four kinds, in the order every listing of the kinds uses.
using CacheInterfaces = TypeList<IElementOwnerManager, IElementOccupantManager,
                                 IElementVersionManager, IElementEditPrivilegeManager>;

namespace detail
{
/// What the interface's declarations do not show of a kind; one specialisation per kind.
template <class Interface> struct KindEntry;

template <> struct KindEntry<IElementOwnerManager>
{
    static constexpr const char* kKindName = "owner";
    static constexpr auto kCreate = &ICollaborationCacheComponent::CreateElementOwnerManager;
};

template <> struct KindEntry<IElementOccupantManager>
{
    static constexpr const char* kKindName = "occupant";
    static constexpr auto kCreate = &ICollaborationCacheComponent::CreateElementOccupantManager;
};

template <> struct KindEntry<IElementVersionManager>
{
    static constexpr const char* kKindName = "version";
    static constexpr auto kCreate = &ICollaborationCacheComponent::CreateElementVersionManager;
};

template <> struct KindEntry<IElementEditPrivilegeManager>
{
    static constexpr const char* kKindName = "edit-privilege";
    static constexpr auto kCreate =
        &ICollaborationCacheComponent::CreateElementEditPrivilegeManager;
};
} // namespace detail

/// The value type of a kind: what its single-element Get answers.
template <class Interface>
using CacheValue = decltype(std::declval<const Interface&>().Get(std::declval<const ElementId&>()));

/// Get(value): the elements that hold `value`.
template <class Interface>
concept HasReverseLookup = requires(const Interface& cache, CacheValue<Interface> value)
{
    {
        cache.Get(value)
        } -> std::convertible_to<std::vector<ElementId>>;
};

/// Get(elements) answers a map.
template <class Interface>
concept HasReturningBatchGet = requires(const Interface& cache, std::vector<ElementId> ids)
{
    {
        cache.Get(ids)
        } -> std::convertible_to<ElementMap<CacheValue<Interface>>>;
};

/// Get(elements, out) fills a map the caller gives.
template <class Interface>
concept HasFillingBatchGet = requires(const Interface& cache, std::vector<ElementId> ids,
                                      ElementMap<CacheValue<Interface>>& out)
{
    cache.Get(ids, out);
};

/// Named groups of elements locked together.
template <class Interface>
concept HasLockGroups = requires(const Interface& cache)
{
    cache.GetAllElementsLock();
};

/// One kind, by its interface:
///   kKindName   the kind's name in a script and in test names;
///   kCreate     the component's create operation for the kind;
///   kReverseLookup, kReturningBatchGet, kFillingBatchGet, kLockGroups: which operations
///               beyond those of every cache the interface declares.
template <class InterfaceType> struct CacheDescription : detail::KindEntry<InterfaceType>
{
    using Interface = InterfaceType;
    using Value = CacheValue<Interface>;
    static constexpr bool kReverseLookup = HasReverseLookup<Interface>;
    static constexpr bool kReturningBatchGet = HasReturningBatchGet<Interface>;
    static constexpr bool kFillingBatchGet = HasFillingBatchGet<Interface>;
    static constexpr bool kLockGroups = HasLockGroups<Interface>;
};

namespace detail
{
template <class Class, class... Interfaces> struct FirstBase;
template <class Class> struct FirstBase<Class>
{
};
template <class Class, class Interface, class... Others>
struct FirstBase<Class, Interface, Others...>
    : std::conditional_t<std::is_base_of_v<Interface, Class>, std::type_identity<Interface>,
                         FirstBase<Class, Others...>>
{
};
template <class Class, class List> struct FirstBaseIn;
template <class Class, class... Interfaces>
struct FirstBaseIn<Class, TypeList<Interfaces...>> : FirstBase<Class, Interfaces...>
{
};

template <template <class> class Predicate, class List, class Selected = TypeList<>> struct Select;
template <template <class> class Predicate, class... Selected>
struct Select<Predicate, TypeList<>, TypeList<Selected...>>
{
    using type = TypeList<Selected...>;
};
template <template <class> class Predicate, class First, class... Rest, class... Selected>
struct Select<Predicate, TypeList<First, Rest...>, TypeList<Selected...>>
    : Select<Predicate, TypeList<Rest...>,
             std::conditional_t<Predicate<First>::value, TypeList<Selected..., First>,
                                TypeList<Selected...>>>
{
};
} // namespace detail

/// The cache interface that `Class` implements.
template <class Class>
using CacheInterfaceOf = typename detail::FirstBaseIn<Class, CacheInterfaces>::type;

/// The description of the kind that `Class` implements.
template <class Class> using DescriptionOf = CacheDescription<CacheInterfaceOf<Class>>;

/// The types of `List` for which Predicate<T>::value holds, in order.
template <template <class> class Predicate, class List = CacheInterfaces>
using TypesWhere = typename detail::Select<Predicate, List>::type;

} // namespace zavo::kinds
