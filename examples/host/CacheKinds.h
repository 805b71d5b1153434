#pragma once

// The four kinds of cache a script can make, and what tells them apart in a script: the
// kind's name, how a value is written, and which operations its interface has beyond those
// that every cache has.

#include "ScriptArguments.h"

#include "zavo/IElementEditPrivilegeManager.h"
#include "zavo/IElementOccupantManager.h"
#include "zavo/IElementOwnerManager.h"
#include "zavo/IElementVersionManager.h"
#include "zavo/OwnerPtr.h"

#include <string>
#include <variant>

namespace collabcache_host
{

template <class Interface> struct CacheKind;

template <> struct CacheKind<zavo::IElementOwnerManager>
{
    using Value = long long;
    static constexpr const char* kName = "owner";
    static constexpr const char* kValueName = "OWNER";
    static constexpr bool kReverseLookup = true;
    static constexpr bool kReturningBatchGet = true;
    static constexpr bool kFillingBatchGet = false;
    static constexpr bool kLockGroups = false;
    static Value Parse(const std::string& word) { return ParseInt64(word, kValueName); }
};

template <> struct CacheKind<zavo::IElementOccupantManager>
{
    using Value = long long;
    static constexpr const char* kName = "occupant";
    static constexpr const char* kValueName = "OCCUPANT";
    static constexpr bool kReverseLookup = true;
    static constexpr bool kReturningBatchGet = true;
    static constexpr bool kFillingBatchGet = false;
    static constexpr bool kLockGroups = false;
    static Value Parse(const std::string& word) { return ParseInt64(word, kValueName); }
};

template <> struct CacheKind<zavo::IElementVersionManager>
{
    using Value = int;
    static constexpr const char* kName = "version";
    static constexpr const char* kValueName = "VERSION";
    static constexpr bool kReverseLookup = false;
    static constexpr bool kReturningBatchGet = true;
    static constexpr bool kFillingBatchGet = true;
    static constexpr bool kLockGroups = false;
    static Value Parse(const std::string& word) { return ParseInt32(word, kValueName); }
};

template <> struct CacheKind<zavo::IElementEditPrivilegeManager>
{
    using Value = bool;
    static constexpr const char* kName = "edit-privilege";
    static constexpr const char* kValueName = "EDITABLE";
    static constexpr bool kReverseLookup = false;
    static constexpr bool kReturningBatchGet = false;
    static constexpr bool kFillingBatchGet = true;
    static constexpr bool kLockGroups = true;
    static Value Parse(const std::string& word) { return ParseBool(word, kValueName); }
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

} // namespace collabcache_host
