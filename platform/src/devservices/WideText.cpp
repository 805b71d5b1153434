/*
 * Converts between wide text and UTF-8, putting U+FFFD in place of malformed input instead of
 * failing on it. ToUtf8 decodes one code point at a time through NextCodePoint, which joins
 * surrogate pairs where wchar_t has two bytes. FromUtf8 converts each well-formed run whole
 * through AppendWellFormed and replaces the bytes between runs one by one.
 */
#include "zavo/WideText.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>
#include <type_traits>

namespace zavo
{

namespace
{

constexpr std::uint32_t kReplacement = 0xFFFD;

using WideUnit = std::make_unsigned_t<wchar_t>;

bool IsHighSurrogate(std::uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(std::uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool IsCharacter(std::uint32_t codePoint)
{
    return codePoint <= 0x10FFFF && !IsHighSurrogate(codePoint) && !IsLowSurrogate(codePoint);
}

std::uint32_t UnitAt(std::wstring_view text, std::size_t index)
{
    return static_cast<char32_t>(static_cast<WideUnit>(text[index]));
}

// The library converts well-formed UTF-16 or UTF-32 only, throwing at the first code unit
// that is no character; each of those is replaced here instead.
std::uint32_t NextCodePoint(std::wstring_view text, std::size_t& index)
{
    const std::uint32_t unit = UnitAt(text, index++);
    if constexpr (sizeof(wchar_t) == 2)
    {
        if (IsHighSurrogate(unit) && index < text.size())
        {
            const std::uint32_t next = UnitAt(text, index);
            if (IsLowSurrogate(next))
            {
                ++index;
                // The pair D83D DD12 gives 0x10000 + 0xF400 + 0x112 = 0x1F512.
                return 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
            }
        }
    }
    // An unpaired surrogate ends here with only its own unit consumed, so the unit after it is
    // still decoded.
    return IsCharacter(unit) ? unit : kReplacement;
}

template <class WideOut> void AppendWellFormed(const char* begin, const char* end, WideOut out)
{
    if constexpr (sizeof(wchar_t) == 2)
    {
        utf8::utf8to16(begin, end, out);
    }
    else
    {
        utf8::utf8to32(begin, end, out);
    }
}

} // namespace

std::string ToUtf8(std::wstring_view text)
{
    std::string out;
    // A lower bound: every unit yields at least one byte, and many yield more.
    out.reserve(text.size());
    auto appender = std::back_inserter(out);
    for (std::size_t index = 0; index < text.size();)
    {
        appender = utf8::append(NextCodePoint(text, index), appender);
    }
    return out;
}

std::wstring FromUtf8(std::string_view text)
{
    std::wstring out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(text.size());
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    while (position != end)
    {
        // A byte that starts no well-formed sequence is replaced alone; the next byte may
        // start one.
        const char* const malformed = utf8::find_invalid(position, end);
        AppendWellFormed(position, malformed, std::back_inserter(out));
        if (malformed == end)
        {
            break;
        }
        out.push_back(static_cast<wchar_t>(kReplacement));
        // Skipping exactly one byte keeps the loop advancing and loses no valid character that
        // follows.
        position = malformed + 1;
    }
    return out;
}

} // namespace zavo
