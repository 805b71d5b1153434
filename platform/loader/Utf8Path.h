#pragma once

// Paths to and from UTF-8 text, the encoding of every text the loader and the host take and
// print. Windows' own form of a path is wide, and its narrow conversions go through the ANSI
// code page, which loses what it cannot spell; elsewhere a path's bytes are the text.

#include <filesystem>
#include <string>

namespace zavo::loader
{

/// Returns the path a UTF-8 text names.
inline std::filesystem::path PathFromUtf8(const std::string& text)
{
#if defined(_WIN32)
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::path(text);
#endif
}

/// Returns a path as UTF-8 text.
inline std::string Utf8Text(const std::filesystem::path& path)
{
#if defined(_WIN32)
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

} // namespace zavo::loader
