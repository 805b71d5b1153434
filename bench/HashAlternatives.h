#pragma once

// The other choices of the two ElementIdHash levers. Both compute the same function as
// ElementIdHash, bit for bit.

#include "zavo/ElementIdHash.h"

#include <cstddef>
#include <cstdint>

namespace zavo::bench
{

/// FNV-1a as a plain loop over all eight bytes: a chain of eight dependent multiplications
/// for every id.
struct UnfoldedElementIdHash
{
    constexpr std::size_t operator()(const ElementId& id) const noexcept
    {
        auto bits = static_cast<std::uint64_t>(id.AsInt64());
        std::uint64_t hash = ElementIdHash::kOffsetBasis;
        for (int byteIndex = 0; byteIndex < 8; ++byteIndex)
        {
            hash ^= bits & 0xffU;
            hash *= ElementIdHash::kPrime;
            bits >>= 8U;
        }
        return static_cast<std::size_t>(hash);
    }
};

/// ElementIdHash without noexcept: libstdc++ then keeps the hash code in every node.
struct ThrowingElementIdHash
{
    // NOLINTNEXTLINE(performance-noexcept-*): the missing noexcept is the point of the type.
    std::size_t operator()(const ElementId& id) const { return ElementIdHash{}(id); }
};

} // namespace zavo::bench
