#pragma once

// The four kinds of cache a script can make, and what tells them apart in a script: the
// kind's name, how a value is written, and which operations its interface has beyond those
// that every cache has.

#include "CacheDescriptions.h"
#include "ScriptArguments.h"

#include "zavo/OwnerPtr.h"

#include <string>
#include <type_traits>
#include <variant>

namespace zavo::host
{

/// The name of a kind's value in usage and error texts.
template <class Interface> inline constexpr const char* kValueName = nullptr;
template <> inline constexpr const char* kValueName<zavo::IElementOwnerManager> = "OWNER";
template <> inline constexpr const char* kValueName<zavo::IElementOccupantManager> = "OCCUPANT";
template <> inline constexpr const char* kValueName<zavo::IElementVersionManager> = "VERSION";
template <>
inline constexpr const char* kValueName<zavo::IElementEditPrivilegeManager> = "EDITABLE";

/// A kind as a script sees it: its description, and how a script writes a value.
template <class Interface> struct CacheKind : zavo::CacheDescription<Interface>
{
    using Value = typename zavo::CacheDescription<Interface>::Value;
    static constexpr const char* kName = zavo::CacheDescription<Interface>::kKindName;
    static constexpr const char* kValueName = zavo::host::kValueName<Interface>;

    static Value Parse(const std::string& word)
    {
        if constexpr (std::is_same_v<Value, bool>)
        {
            return ParseBool(word, kValueName);
        }
        else if constexpr (std::is_same_v<Value, int>)
        {
            return ParseInt32(word, kValueName);
        }
        else
        {
            return ParseInt64(word, kValueName);
        }
    }
};

/// A cache made through the component, owned as the component handed it out.
using AnyCache = std::variant<zavo::OwnerPtr<zavo::IElementOwnerManager>,
                              zavo::OwnerPtr<zavo::IElementOccupantManager>,
                              zavo::OwnerPtr<zavo::IElementVersionManager>,
                              zavo::OwnerPtr<zavo::IElementEditPrivilegeManager>>;

/// The interface that an OwnerPtr held in AnyCache points to.
template <class Owner>
using InterfaceOf = std::remove_pointer_t<decltype(std::declval<const Owner&>().Get())>;

/// The kind's name of `cache`.
const char* KindName(const AnyCache& cache);

/// "owner, occupant, version, edit-privilege".
std::string KindNames();

} // namespace zavo::host
