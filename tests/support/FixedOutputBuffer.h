#pragma once

#include <array>
#include <cstddef>
#include <streambuf>
#include <string>

namespace zavo::testing
{

/// Output into a fixed array, taking no memory from the heap; writing past its end fails
/// as a full disk does.
template <std::size_t kSize> class FixedOutputBuffer : public std::streambuf
{
public:
    FixedOutputBuffer() { setp(m_characters.data(), m_characters.data() + m_characters.size()); }
    std::string Text() const { return {pbase(), pptr()}; }

private:
    std::array<char, kSize> m_characters{};
};

} // namespace zavo::testing
