#pragma once

// The cache classes as the fuzz harness sees them: their descriptions and what the tests
// expect of them, and how the harness reads a value from the input.

#include "CacheClasses.h"
#include "CacheFuzzHarness.h"

#include <array>
#include <type_traits>

namespace zavo::fuzz
{

template <class CacheClass>
struct Subject : kinds::DescriptionOf<CacheClass>, testing::CacheExpectations<CacheClass>
{
    using Cache = CacheClass;
    using typename kinds::DescriptionOf<CacheClass>::Interface;
    using typename kinds::DescriptionOf<CacheClass>::Value;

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
    static auto OtherClassTypes() { return testing::OtherClassTypes<Cache>(); }
};

/// The subject of the kind named `Name` in the list of kinds.
template <kinds::Text Name> using SubjectNamed = Subject<typename kinds::KindNamed<Name>::Class>;

} // namespace zavo::fuzz
