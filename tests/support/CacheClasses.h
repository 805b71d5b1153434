#pragma once

// The module's four cache classes as the tests name them: the list every typed suite and
// fuzz target draws from, and the texts their warnings are expected to carry. The texts are
// written out here rather than read from the module, so that a test still fails when the
// module changes one. What each kind is otherwise (value, not-found value, capabilities)
// is in CacheDescriptions.h.

#include "CacheDescriptions.h"

#include "CollaborationCache/ElementEditPrivilegeManager.h"
#include "CollaborationCache/ElementOccupantManager.h"
#include "CollaborationCache/ElementOwnerManager.h"
#include "CollaborationCache/ElementVersionManager.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace zavo::testing
{

/// The cache classes, in the order of CacheInterfaces.
using CacheClasses = TypeList<ElementOwnerManager, ElementOccupantManager, ElementVersionManager,
                              ElementEditPrivilegeManager>;

/// What a class's warnings are expected to say of it:
///   kClassName             the class name without namespace, as in its function texts;
///   kSourceFile            the file its warnings name;
///   kRefusedValueMessage   the warning of Set refusing the kind's refused value; null where
///                          the kind refuses none.
template <class Class> struct ExpectedTexts;

template <> struct ExpectedTexts<ElementOwnerManager>
{
    static constexpr const char* kClassName = "ElementOwnerManager";
    static constexpr const char* kSourceFile =
        "ZavoSdk/Cache/CollaborationCache/ElementOwnerManager.cpp";
    static constexpr const wchar_t* kRefusedValueMessage = L"ownerId = -1";
};

template <> struct ExpectedTexts<ElementOccupantManager>
{
    static constexpr const char* kClassName = "ElementOccupantManager";
    static constexpr const char* kSourceFile =
        "ZavoSdk/Cache/CollaborationCache/ElementOccupantManager.cpp";
    static constexpr const wchar_t* kRefusedValueMessage = L"occupantId = -1";
};

template <> struct ExpectedTexts<ElementVersionManager>
{
    static constexpr const char* kClassName = "ElementVersionManager";
    static constexpr const char* kSourceFile =
        "ZavoSdk/Cache/CollaborationCache/ElementVersionManager.cpp";
    static constexpr const wchar_t* kRefusedValueMessage = nullptr;
};

template <> struct ExpectedTexts<ElementEditPrivilegeManager>
{
    static constexpr const char* kClassName = "ElementEditPrivilegeManager";
    static constexpr const char* kSourceFile =
        "ZavoSdk/Cache/CollaborationCache/ElementEditPrivilegeManager.cpp";
    static constexpr const wchar_t* kRefusedValueMessage = nullptr;
};

/// A refused-value warning is expected exactly where the description names a refused value.
template <class Class>
inline constexpr bool
    kTextsMatchDescription = (ExpectedTexts<Class>::kRefusedValueMessage !=
                              nullptr) == DescriptionOf<Class>::kRefusedValue.has_value();

static_assert(kTextsMatchDescription<ElementOwnerManager> &&
              kTextsMatchDescription<ElementOccupantManager> &&
              kTextsMatchDescription<ElementVersionManager> &&
              kTextsMatchDescription<ElementEditPrivilegeManager>);

/// The class types of the cache classes other than `Class`, for QueryObject.
template <class Class> std::array<const char*, 3> OtherClassTypes()
{
    std::array<const char*, 3> others{};
    std::size_t count = 0;
    for (const char* classType :
         {ElementOwnerManager::ClassType(), ElementOccupantManager::ClassType(),
          ElementVersionManager::ClassType(), ElementEditPrivilegeManager::ClassType()})
    {
        if (std::string_view(classType) != Class::ClassType())
        {
            others.at(count++) = classType;
        }
    }
    return others;
}

} // namespace zavo::testing
