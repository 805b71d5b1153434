#pragma once

// What every differential fuzz target shares: reading operations from the input bytes,
// recording the warnings the code under test reports, and stopping at the first mismatch.

#include "zavo/DebugMessageMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace zavo::fuzz
{

/// Stops the process on a mismatch between the code under test and its reference model:
/// libFuzzer keeps the input as a crash, a corpus replay fails.
[[noreturn]] inline void Mismatch(const char* file, int line, const char* what)
{
    std::fprintf(stderr, "%s:%d: mismatch with the reference model: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

#define ZAVO_FUZZ_CHECK(condition)                                                                 \
    ((condition) ? static_cast<void>(0) : ::zavo::fuzz::Mismatch(__FILE__, __LINE__, #condition))

/// The input bytes, read front to back; past the end every read gives zero.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) noexcept : m_data(data), m_size(size) {}

    bool AtEnd() const noexcept { return m_position >= m_size; }

    std::uint8_t Byte() noexcept { return AtEnd() ? 0 : m_data[m_position++]; }

    /// A count in [0, limit].
    std::size_t Count(std::size_t limit) noexcept { return Byte() % (limit + 1); }

    /// Mostly a few small valid ids, so that operations meet each other's elements; also
    /// small negative ids and the extremes.
    std::int64_t ElementValue() noexcept
    {
        const std::uint8_t byte = Byte();
        if (byte < 192)
        {
            return byte % 12;
        }
        if (byte < 240)
        {
            return -1 - byte % 4;
        }
        switch (byte % 4)
        {
        case 0:
            return std::numeric_limits<std::int64_t>::min();
        case 1:
            return std::numeric_limits<std::int64_t>::max();
        case 2:
            return std::int64_t{1} << 32;
        default:
            return 0;
        }
    }

    /// A value of an integer type: mostly small, -1 included, sometimes an extreme.
    template <class Integer> Integer IntegerValue() noexcept
    {
        const std::uint8_t byte = Byte();
        if (byte < 240)
        {
            return static_cast<Integer>(static_cast<int>(byte % 8) - 2);
        }
        return byte % 2 == 0 ? std::numeric_limits<Integer>::min()
                             : std::numeric_limits<Integer>::max();
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

/// The parts of a warning that a reference model predicts.
struct ExpectedWarning
{
    std::string function;
    std::wstring message;

    friend bool operator==(const ExpectedWarning&, const ExpectedWarning&) = default;
};

} // namespace zavo::fuzz
