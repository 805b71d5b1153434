#pragma once

// The one list of cache kinds, for the code around the module that must tell the kinds apart:
// the tests, the fuzz targets, the sample host and the benchmarks. Every other listing of the
// kinds is derived from Kinds below; a new kind is one entry there.
//
// Use: link the CMake target `zavo_cache_kind_list` and include "CacheKindList.h".
//   Kinds                          every kind's entry (Kind<...>), in the order every listing
//                                  of the kinds uses;
//   CacheInterfaces, CacheClasses  the kinds' interfaces and module classes, in that order;
//   CacheDescription<Interface>    one kind by its interface: its entry, its Value, and
//       kReverseLookup, kReturningBatchGet, kFillingBatchGet, kLockGroups (derived from the
//       interface's declarations);
//   DescriptionOf<Class>           the same for a module class;
//   TypesWhere<Predicate, List>    the types of a list that a predicate template selects;
//   ForEachType<List>(function)    calls function(std::type_identity<T>{}) for each type;
//   kCount<List>, kIndexOf<T, List>  how many types a list holds, and where T is in it.
// What the tests expect of each kind's values and warnings is theirs alone, in
// tests/support/CacheClasses.h. The CMake function zavo_cache_kinds (shared/CMakeLists.txt)
// and bench/report.py read the entries' interfaces, classes and names from this file.

#include "CollaborationCache/ElementEditPrivilegeManager.h"
#include "CollaborationCache/ElementOccupantManager.h"
#include "CollaborationCache/ElementOwnerManager.h"
#include "CollaborationCache/ElementVersionManager.h"

#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/ICollaborationCacheComponent.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace zavo::kinds
{

/// A list of types, as the lists below hold them.
template <class... Types> struct TypeList
{
};

/// The number of types in `List`.
template <class List> inline constexpr std::size_t kCount = 0;
template <class... Types>
inline constexpr std::size_t kCount<TypeList<Types...>> = sizeof...(Types);

/// A string literal as a template argument.
template <std::size_t Size> struct Text
{
    // A reference to an array: what a string literal argument binds to.
    constexpr Text(const char (&text)[Size]) { std::copy_n(text, Size, chars.begin()); }
    std::array<char, Size> chars{};
};

/// One kind's entry:
///   Interface   its platform interface;
///   Class       the module's class that implements it;
///   kKindName   its name in a script, in test names and in benchmark names (as an identifier,
///               with '_' for '-');
///   kValueName  the name of its value in the sample host's usage and error texts;
///   kCreate     the component's create operation for the kind.
template <class InterfaceType, class ClassType, Text Name, Text ValueName, auto Create> struct Kind
{
    using Interface = InterfaceType;
    using Class = ClassType;
    static constexpr const char* kKindName = Name.chars.data();
    static constexpr const char* kValueName = ValueName.chars.data();
    static constexpr auto kCreate = Create;
    static_assert(std::is_base_of_v<Interface, Class>);
    static_assert(
        std::is_same_v<decltype((std::declval<ICollaborationCacheComponent&>().*Create)()),
                       OwnerPtr<Interface>>);
};

/// The kinds, one entry each; an entry's interface, class and name stand on its first line,
/// where zavo_cache_kinds and bench/report.py read them.
using Kinds =
    TypeList<Kind<IElementOwnerManager, ElementOwnerManager, "owner", "OWNER",
                  &ICollaborationCacheComponent::CreateElementOwnerManager>,
             Kind<IElementOccupantManager, ElementOccupantManager, "occupant", "OCCUPANT",
                  &ICollaborationCacheComponent::CreateElementOccupantManager>,
             Kind<IElementVersionManager, ElementVersionManager, "version", "VERSION",
                  &ICollaborationCacheComponent::CreateElementVersionManager>,
             Kind<IElementEditPrivilegeManager, ElementEditPrivilegeManager, "edit-privilege",
                  "EDITABLE", &ICollaborationCacheComponent::CreateElementEditPrivilegeManager>>;

#ifdef ZAVO_CACHE_KIND_NAMES_READ
static_assert(kCount<Kinds> == ZAVO_CACHE_KIND_NAMES_READ,
              "zavo_cache_kinds (shared/CMakeLists.txt) reads the kinds from each "
              "entry's first line: keep an entry's first three arguments there");
#endif

namespace detail
{
template <class List> struct Interfaces;
template <class... Entries> struct Interfaces<TypeList<Entries...>>
{
    using type = TypeList<typename Entries::Interface...>;
};
template <class List> struct Classes;
template <class... Entries> struct Classes<TypeList<Entries...>>
{
    using type = TypeList<typename Entries::Class...>;
};
} // namespace detail

/// The interfaces of the kinds, in the order of Kinds.
using CacheInterfaces = typename detail::Interfaces<Kinds>::type;

/// The module's classes of the kinds, in the order of Kinds.
using CacheClasses = typename detail::Classes<Kinds>::type;

/// The position of `Type` in `List`, from 0; kCount<List> where it is not there.
template <class Type, class List> inline constexpr std::size_t kIndexOf = 0;
template <class Type, class... Types>
inline constexpr std::size_t kIndexOf<Type, TypeList<Types...>> = []
{
    const std::array<bool, sizeof...(Types)> same{std::is_same_v<Types, Type>...};
    return static_cast<std::size_t>(std::find(same.begin(), same.end(), true) - same.begin());
}();

/// Calls `function(std::type_identity<T>{})` for each type T of `List`, in order.
template <class List, class Function> constexpr void ForEachType(Function&& function)
{
    [&]<class... Types>(TypeList<Types...>)
    { (function(std::type_identity<Types>{}), ...); }(List{});
}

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

namespace detail
{
template <class Interface, class Entries> struct EntryOf;
template <class Interface> struct EntryOf<Interface, TypeList<>>
{
    static_assert(!std::is_same_v<Interface, Interface>, "no entry of Kinds has this interface");
};
template <class Interface, class First, class... Rest>
struct EntryOf<Interface, TypeList<First, Rest...>>
    : std::conditional_t<std::is_same_v<typename First::Interface, Interface>,
                         std::type_identity<First>, EntryOf<Interface, TypeList<Rest...>>>
{
};

/// Returns whether `left` and `right` are the same text.
constexpr bool SameText(const char* left, const char* right)
{
    for (; *left != '\0' && *left == *right; ++left, ++right)
    {
    }
    return *left == *right;
}
template <Text Name, class Entries> struct EntryNamed;
template <Text Name> struct EntryNamed<Name, TypeList<>>
{
    static_assert(Name.chars.empty(), "no entry of Kinds has this name");
};
template <Text Name, class First, class... Rest>
struct EntryNamed<Name, TypeList<First, Rest...>>
    : std::conditional_t<SameText(First::kKindName, Name.chars.data()), std::type_identity<First>,
                         EntryNamed<Name, TypeList<Rest...>>>
{
};
} // namespace detail

/// The entry of Kinds whose kind's name is `Name`.
template <Text Name> using KindNamed = typename detail::EntryNamed<Name, Kinds>::type;

/// One kind, by its interface: its entry of Kinds, and
///   Value       what its single-element Get answers;
///   kReverseLookup, kReturningBatchGet, kFillingBatchGet, kLockGroups: which operations
///               beyond those of every cache the interface declares.
template <class InterfaceType> struct CacheDescription : detail::EntryOf<InterfaceType, Kinds>::type
{
    using Value = CacheValue<InterfaceType>;
    static constexpr bool kReverseLookup = HasReverseLookup<InterfaceType>;
    static constexpr bool kReturningBatchGet = HasReturningBatchGet<InterfaceType>;
    static constexpr bool kFillingBatchGet = HasFillingBatchGet<InterfaceType>;
    static constexpr bool kLockGroups = HasLockGroups<InterfaceType>;
};

namespace detail
{
template <class Class, class Entries> struct InterfaceOfClass;
template <class Class> struct InterfaceOfClass<Class, TypeList<>>
{
    static_assert(!std::is_same_v<Class, Class>,
                  "no entry of Kinds has an interface of this class");
};
template <class Class, class First, class... Rest>
struct InterfaceOfClass<Class, TypeList<First, Rest...>>
    : std::conditional_t<std::is_base_of_v<typename First::Interface, Class>,
                         std::type_identity<typename First::Interface>,
                         InterfaceOfClass<Class, TypeList<Rest...>>>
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

/// The cache interface that `Class` implements (a module class, or a class derived from one).
template <class Class>
using CacheInterfaceOf = typename detail::InterfaceOfClass<Class, Kinds>::type;

/// The description of the kind whose interface `Class` implements.
template <class Class> using DescriptionOf = CacheDescription<CacheInterfaceOf<Class>>;

/// The types of `List` for which Predicate<T>::value holds, in order.
template <template <class> class Predicate, class List = CacheInterfaces>
using TypesWhere = typename detail::Select<Predicate, List>::type;

} // namespace zavo::kinds
