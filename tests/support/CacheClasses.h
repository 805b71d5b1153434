#pragma once

// What the tests expect of each of the module's cache classes: the one place of the test
// oracle's facts about a class's values and warnings, one CacheExpectations entry per class of
// the list of kinds (CacheKindList.h), which every typed suite and fuzz target draws from. The
// facts are written out here rather than read from the module, so that a test still fails
// when the module changes one; a class of the list without its entry does not compile.

#include "CacheKindList.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace zavo::testing
{

/// The cache classes, in the order of the list of kinds.
using kinds::CacheClasses;

/// Which operations beyond those of every cache a class's interface declares, as the tests
/// know them.
struct Capabilities
{
    bool reverseLookup = false;
    bool returningBatchGet = false;
    bool fillingBatchGet = false;
    bool lockGroups = false;
};

/// What the tests expect of a class:
///   kNotFound              what Get answers for an element the cache does not hold;
///   kRefusedValue          the value Set refuses with a warning, if any;
///   kAuthor                the author its warnings carry (DebugWarning::author);
///   kMoveMembers           whether it has move members (its interface a protected move
///                          constructor); without them an rvalue is copied;
///   kClassName             the class name without namespace, as in its function texts and
///                          its class type;
///   kInterfaceName         its interface's name without namespace, its interface type;
///   kSourceFile            the file its warnings name;
///   kRefusedValueMessage   the warning of Set refusing kRefusedValue; null where the class
///                          refuses none;
///   kCapabilities          the operations its interface declares beyond every cache's.
template <class Class> struct CacheExpectations;

template <> struct CacheExpectations<ElementOwnerManager>
{
    static constexpr long long kNotFound = -1;
    static constexpr std::optional<long long> kRefusedValue = -1;
    static constexpr const wchar_t* kAuthor = L"collaboration-cache-core";
    static constexpr bool kMoveMembers = false;
    static constexpr const char* kClassName = "ElementOwnerManager";
    static constexpr const char* kInterfaceName = "IElementOwnerManager";
    static constexpr const char* kSourceFile =
        "ZavoSdk/Cache/CollaborationCache/ElementOwnerManager.cpp";
    static constexpr const wchar_t* kRefusedValueMessage = L"ownerId = -1";
    static constexpr Capabilities kCapabilities = {.reverseLookup = true,
                                                   .returningBatchGet = true};
};

template <> struct CacheExpectations<ElementOccupantManager>
{
    static constexpr long long kNotFound = -1;
    static constexpr std::optional<long long> kRefusedValue = -1;
    static constexpr const wchar_t* kAuthor = L"collaboration-cache-occupancy";
    static constexpr bool kMoveMembers = true;
    static constexpr const char* kClassName = "ElementOccupantManager";
    static constexpr const char* kInterfaceName = "IElementOccupantManager";
    static constexpr const char* kSourceFile =
        "ZavoSdk/Cache/CollaborationCache/ElementOccupantManager.cpp";
    static constexpr const wchar_t* kRefusedValueMessage = L"occupantId = -1";
    static constexpr Capabilities kCapabilities = {.reverseLookup = true,
                                                   .returningBatchGet = true};
};

template <> struct CacheExpectations<ElementVersionManager>
{
    static constexpr int kNotFound = -1;
    static constexpr std::optional<int> kRefusedValue = std::nullopt;
    static constexpr const wchar_t* kAuthor = L"collaboration-cache-core";
    static constexpr bool kMoveMembers = false;
    static constexpr const char* kClassName = "ElementVersionManager";
    static constexpr const char* kInterfaceName = "IElementVersionManager";
    static constexpr const char* kSourceFile =
        "ZavoSdk/Cache/CollaborationCache/ElementVersionManager.cpp";
    static constexpr const wchar_t* kRefusedValueMessage = nullptr;
    static constexpr Capabilities kCapabilities = {.returningBatchGet = true,
                                                   .fillingBatchGet = true};
};

template <> struct CacheExpectations<ElementEditPrivilegeManager>
{
    static constexpr bool kNotFound = false;
    static constexpr std::optional<bool> kRefusedValue = std::nullopt;
    static constexpr const wchar_t* kAuthor = L"collaboration-cache-core";
    static constexpr bool kMoveMembers = true;
    static constexpr const char* kClassName = "ElementEditPrivilegeManager";
    static constexpr const char* kInterfaceName = "IElementEditPrivilegeManager";
    static constexpr const char* kSourceFile =
        "ZavoSdk/Cache/CollaborationCache/ElementEditPrivilegeManager.cpp";
    static constexpr const wchar_t* kRefusedValueMessage = nullptr;
    static constexpr Capabilities kCapabilities = {.fillingBatchGet = true, .lockGroups = true};
};

/// A class's expectations hold values of its kind, and name a refused-value warning exactly
/// where they name a refused value.
template <class Class>
inline constexpr bool kExpectationsAgree =
    std::is_same_v<std::remove_cv_t<decltype(CacheExpectations<Class>::kNotFound)>,
                   typename kinds::DescriptionOf<Class>::Value> &&
    (CacheExpectations<Class>::kRefusedValueMessage !=
     nullptr) == CacheExpectations<Class>::kRefusedValue.has_value();

static_assert([]<class... Classes>(kinds::TypeList<Classes...>)
              { return (kExpectationsAgree<Classes> && ...); }(CacheClasses{}));

/// Returns the class types of the cache classes other than `Class`, for QueryObject.
template <class Class> std::array<const char*, kinds::kCount<CacheClasses> - 1> OtherClassTypes()
{
    std::array<const char*, kinds::kCount<CacheClasses> - 1> others{};
    std::size_t count = 0;
    kinds::ForEachType<CacheClasses>(
        [&]<class Other>(std::type_identity<Other>)
        {
            if (std::string_view(Other::ClassType()) != Class::ClassType())
            {
                others.at(count++) = Other::ClassType();
            }
        });
    return others;
}

} // namespace zavo::testing
