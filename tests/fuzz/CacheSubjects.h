#pragma once

// The four cache classes as the fuzz harness sees them: what each has and what its
// warnings carry.

#include "CacheFuzzHarness.h"

#include "CollaborationCache/ElementEditPrivilegeManager.h"
#include "CollaborationCache/ElementOccupantManager.h"
#include "CollaborationCache/ElementOwnerManager.h"
#include "CollaborationCache/ElementVersionManager.h"

#include <array>

namespace zavo::fuzz
{

inline constexpr const wchar_t* kCoreAuthor = L"collaboration-cache-core";

struct OwnerSubject
{
    using Cache = ElementOwnerManager;
    using Interface = IElementOwnerManager;
    using Value = long long;
    static constexpr reference::CacheRules<Value> kRules{
        "ElementOwnerManager", "ZavoSdk/Cache/CollaborationCache/ElementOwnerManager.cpp",
        kCoreAuthor, -1, L"ownerId = -1"};
    static constexpr bool kMovable = false;
    static constexpr bool kReverseLookup = true;
    static constexpr bool kReturningGet = true;
    static constexpr bool kFillingGet = false;
    static constexpr bool kLockGroups = false;

    static Value ReadValue(FuzzInput& input) { return input.IntegerValue<Value>(); }
    static std::array<const char*, 3> OtherClassTypes()
    {
        return {ElementOccupantManager::ClassType(), ElementVersionManager::ClassType(),
                ElementEditPrivilegeManager::ClassType()};
    }
};

struct OccupantSubject
{
    using Cache = ElementOccupantManager;
    using Interface = IElementOccupantManager;
    using Value = long long;
    static constexpr reference::CacheRules<Value> kRules{
        "ElementOccupantManager", "ZavoSdk/Cache/CollaborationCache/ElementOccupantManager.cpp",
        L"collaboration-cache-occupancy", -1, L"occupantId = -1"};
    static constexpr bool kMovable = true;
    static constexpr bool kReverseLookup = true;
    static constexpr bool kReturningGet = true;
    static constexpr bool kFillingGet = false;
    static constexpr bool kLockGroups = false;

    static Value ReadValue(FuzzInput& input) { return input.IntegerValue<Value>(); }
    static std::array<const char*, 3> OtherClassTypes()
    {
        return {ElementOwnerManager::ClassType(), ElementVersionManager::ClassType(),
                ElementEditPrivilegeManager::ClassType()};
    }
};

struct VersionSubject
{
    using Cache = ElementVersionManager;
    using Interface = IElementVersionManager;
    using Value = int;
    static constexpr reference::CacheRules<Value> kRules{
        "ElementVersionManager", "ZavoSdk/Cache/CollaborationCache/ElementVersionManager.cpp",
        kCoreAuthor, -1, nullptr};
    static constexpr bool kMovable = false;
    static constexpr bool kReverseLookup = false;
    static constexpr bool kReturningGet = true;
    static constexpr bool kFillingGet = true;
    static constexpr bool kLockGroups = false;

    static Value ReadValue(FuzzInput& input) { return input.IntegerValue<Value>(); }
    static std::array<const char*, 3> OtherClassTypes()
    {
        return {ElementOwnerManager::ClassType(), ElementOccupantManager::ClassType(),
                ElementEditPrivilegeManager::ClassType()};
    }
};

struct EditPrivilegeSubject
{
    using Cache = ElementEditPrivilegeManager;
    using Interface = IElementEditPrivilegeManager;
    using Value = bool;
    static constexpr reference::CacheRules<Value> kRules{
        "ElementEditPrivilegeManager",
        "ZavoSdk/Cache/CollaborationCache/ElementEditPrivilegeManager.cpp", kCoreAuthor, false,
        nullptr};
    static constexpr bool kMovable = true;
    static constexpr bool kReverseLookup = false;
    static constexpr bool kReturningGet = false;
    static constexpr bool kFillingGet = true;
    static constexpr bool kLockGroups = true;

    static Value ReadValue(FuzzInput& input) { return input.Byte() % 2 == 1; }
    static std::array<const char*, 3> OtherClassTypes()
    {
        return {ElementOwnerManager::ClassType(), ElementOccupantManager::ClassType(),
                ElementVersionManager::ClassType()};
    }
};

} // namespace zavo::fuzz
