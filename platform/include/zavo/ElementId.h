#pragma once

#include "zavo/HostBuildCheck.h"

#include <cstdint>
#include <type_traits>

namespace zavo
{

/// Identifier of one element of a model: exactly one signed 64-bit value.
/// Two ids are equal when their values are equal.
class ElementId
{
public:
    constexpr ElementId() noexcept = default;
    constexpr explicit ElementId(std::int64_t value) noexcept : m_value(value) {}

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
