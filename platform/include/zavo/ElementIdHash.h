#pragma once

/// \file
/// The hash and the map type of every table keyed by ElementId.

#include "zavo/HostBuildCheck.h"

#include "zavo/ElementId.h"
#include "zavo/HeaderPortability.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace zavo
{

// The hash is 64 bits wide on every platform the package is built for, so that it is returned
// as it is computed.
static_assert(sizeof(std::size_t) == sizeof(std::uint64_t), "std::size_t must have 64 bits");

/// Hash of every map keyed by ElementId: 64-bit FNV-1a over the eight bytes of the id
/// value, least significant byte first.
struct ElementIdHash
{
    /// FNV-1a's 64-bit offset basis, the hash of no bytes.
    static constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
    /// FNV-1a's 64-bit prime.
    static constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    /// The prime to the fourth power, modulo 2^64.
    static constexpr std::uint64_t kPrimeToTheFourth = kPrime * kPrime * kPrime * kPrime;

    /// Returns the FNV-1a hash of the id's value, as above; the same in every process.
    // noexcept keeps libstdc++ from storing a hash code in every node (see "Decisions" in
    // docs/performance.md).
    constexpr std::size_t operator()(const ElementId& id) const noexcept
    {
        const auto bits = static_cast<std::uint64_t>(id.AsInt64());
        std::uint64_t hash = kOffsetBasis;
        for (unsigned byteIndex = 0; byteIndex < 4; ++byteIndex)
        {
            hash ^= (bits >> (8U * byteIndex)) & 0xffU;
            hash *= kPrime;
        }
        // Likely: most element ids fit in 32 bits.
        if ((bits >> 32U) == 0) ZAVO_LIKELY
        {
            // The four high bytes are zero, and XOR with a zero byte changes nothing: their
            // four steps are four bare multiplications by the prime, which make one
            // multiplication by its fourth power, the same result to the bit (see "Decisions"
            // in docs/performance.md).
            return hash * kPrimeToTheFourth;
        }
        for (unsigned byteIndex = 4; byteIndex < 8; ++byteIndex)
        {
            hash ^= (bits >> (8U * byteIndex)) & 0xffU;
            hash *= kPrime;
        }
        return hash;
    }
};

/// The one per-element table type of the caches, of their batch arguments and results.
template <class Value>
using ElementMap = std::unordered_map<ElementId, Value, ElementIdHash, std::equal_to<ElementId>>;

} // namespace zavo

// The tables of each value type the interfaces use, their entries, and the lists of ids.
ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_MAP_OF_LONG_LONG, zavo::ElementMap<long long>);
ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_MAP_OF_LONG_LONG_ENTRY, zavo::ElementMap<long long>::value_type);
ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_MAP_OF_INT, zavo::ElementMap<int>);
ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_MAP_OF_INT_ENTRY, zavo::ElementMap<int>::value_type);
ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_MAP_OF_BOOL, zavo::ElementMap<bool>);
ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_MAP_OF_BOOL_ENTRY, zavo::ElementMap<bool>::value_type);
ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_ID_LIST, std::vector<zavo::ElementId>);
