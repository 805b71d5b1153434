#pragma once

/// \file
/// The identifier of a model element.

#include "zavo/HostBuildCheck.h"

#include <cstdint>
#include <type_traits>

/// The platform's types, the cache interfaces, and the module's cache classes.
namespace zavo
{

/// Identifier of one element of a model: exactly one signed 64-bit value.
/// Two ids are equal when their values are equal. Made from nothing, the id 0, which is valid.
class ElementId
{
public:
    constexpr ElementId() noexcept = default;
    /// Makes the id of `value`. Every value is accepted; an id is valid when its value is 0 or
    /// greater, and a cache warns of a negative one.
    constexpr explicit ElementId(std::int64_t value) noexcept : m_value(value) {}

    /// Returns the value the id was made from.
    constexpr std::int64_t AsInt64() const noexcept { return m_value; }

    friend constexpr bool operator==(const ElementId& left, const ElementId& right) noexcept
    {
        return left.m_value == right.m_value;
    }
    friend constexpr bool operator!=(const ElementId& left, const ElementId& right) noexcept
    {
        return !(left == right);
    }

private:
    std::int64_t m_value = 0;
};

static_assert(sizeof(ElementId) == sizeof(std::int64_t));
static_assert(std::is_trivially_copyable_v<ElementId>);

} // namespace zavo

ZAVO_CHECK_BOUNDARY_LAYOUT(ELEMENT_ID, zavo::ElementId);
