#pragma once

// The four cache classes as the fuzz harness sees them, from their descriptions and the
// texts their warnings are expected to carry.

#include "CacheClasses.h"
#include "CacheFuzzHarness.h"

#include <array>
#include <type_traits>

namespace zavo::fuzz
{

template <class CacheClass> struct Subject
{
    using Cache = CacheClass;
    using Description = DescriptionOf<Cache>;
    using Interface = typename Description::Interface;
    using Value = typename Description::Value;
    using Texts = testing::ExpectedTexts<Cache>;

    static constexpr reference::CacheRules<Value> kRules{
        Texts::kClassName, Texts::kSourceFile, Description::kAuthor, Description::kNotFound,
        Texts::kRefusedValueMessage};
    static constexpr bool kMovable = Description::kMoveMembers;
    static constexpr bool kReverseLookup = Description::kReverseLookup;
    static constexpr bool kReturningGet = Description::kReturningBatchGet;
    static constexpr bool kFillingGet = Description::kFillingBatchGet;
    static constexpr bool kLockGroups = Description::kLockGroups;

    static Value ReadValue(FuzzInput& input)
    {
        if constexpr (std::is_same_v<Value, bool>)
        {
            return input.Byte() % 2 == 1;
        }
        else
        {
            return input.IntegerValue<Value>();
        }
    }
    static std::array<const char*, 3> OtherClassTypes()
    {
        return testing::OtherClassTypes<Cache>();
    }
};

using OwnerSubject = Subject<ElementOwnerManager>;
using OccupantSubject = Subject<ElementOccupantManager>;
using VersionSubject = Subject<ElementVersionManager>;
using EditPrivilegeSubject = Subject<ElementEditPrivilegeManager>;

} // namespace zavo::fuzz
