#pragma once

// The kinds of cache a script can make, and what tells them apart in a script: the kind's
// name, how a value is written, and which operations its interface has beyond those that
// every cache has. The names, value names, create operations and operations come from the
// list of kinds (kinds::CacheDescription); how a script parses a value is the host's own.

#include "CacheKindList.h"
#include "ScriptArguments.h"

#include "zavo/OwnerPtr.h"

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace zavo::host
{

/// The name of a kind's value in usage and error texts.
template <class Interface>
inline constexpr const char* kValueName = zavo::kinds::CacheDescription<Interface>::kValueName;

/// Parses a value of the kind of `Interface` as a script writes it; throws ScriptError
/// otherwise.
template <class Interface> zavo::kinds::CacheValue<Interface> ParseValue(const std::string& word)
{
    using Value = zavo::kinds::CacheValue<Interface>;
    if constexpr (std::is_same_v<Value, bool>)
    {
        return ParseBool(word, kValueName<Interface>);
    }
    else if constexpr (std::is_same_v<Value, int>)
    {
        return ParseInt32(word, kValueName<Interface>);
    }
    else
    {
        return ParseInt64(word, kValueName<Interface>);
    }
}

namespace detail
{
template <class List> struct OwnersOf;
template <class... Interfaces> struct OwnersOf<zavo::kinds::TypeList<Interfaces...>>
{
    using type = std::variant<zavo::OwnerPtr<Interfaces>...>;
};
} // namespace detail

/// A cache made through the component, owned as the component handed it out: one
/// alternative per kind, in the order of the list of kinds.
using AnyCache = typename detail::OwnersOf<zavo::kinds::CacheInterfaces>::type;

/// The interface that an OwnerPtr held in AnyCache points to.
template <class Owner>
using HeldInterface = std::remove_pointer_t<decltype(std::declval<const Owner&>().Get())>;

/// Returns the name of the kind of `cache`.
const char* KindName(const AnyCache& cache);

/// Returns `name(description)` for each kind whose description `selects` (both take a
/// kinds::CacheDescription), in the order of the list of kinds.
template <class Selects, class Name> std::vector<const char*> NamesWhere(Selects selects, Name name)
{
    std::vector<const char*> names;
    [&]<class... Interfaces>(zavo::kinds::TypeList<Interfaces...>)
    {
        const auto select = [&](auto description)
        {
            if (selects(description))
            {
                names.push_back(name(description));
            }
        };
        (select(zavo::kinds::CacheDescription<Interfaces>{}), ...);
    }(zavo::kinds::CacheInterfaces{});
    return names;
}

/// Returns the names of the kinds whose description `selects` (a predicate taking a
/// kinds::CacheDescription), in the order of the list of kinds.
template <class Selects> std::vector<const char*> KindNamesWhere(Selects selects)
{
    return NamesWhere(selects, [](auto description) { return decltype(description)::kKindName; });
}

/// Returns the value names (kValueName) of the kinds whose value is a `Value`, in the order of
/// the list of kinds.
template <class Value> std::vector<const char*> ValueNamesOf()
{
    return NamesWhere([](auto description)
                      { return std::is_same_v<typename decltype(description)::Value, Value>; },
                      [](auto description) { return decltype(description)::kValueName; });
}

/// Returns `names` as "a, b and c".
std::string InWords(const std::vector<const char*>& names);

/// Returns the names of every kind, as "owner, occupant, version, edit-privilege".
std::string KindNames();

} // namespace zavo::host
