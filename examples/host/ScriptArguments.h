#pragma once

// One script line split into words, and the parsing of the words a command takes.

#include "ScriptError.h"

#include "zavo/ElementId.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zavo::host
{

/// Splits a line at spaces and tabs. A word that begins with a double quote runs to the
/// next unescaped double quote and may be empty or hold spaces; inside it \" stands for a
/// double quote and \\ for a backslash. Throws ScriptError for a malformed quoted word.
std::vector<std::string> SplitWords(std::string_view line);

/// The words after a command's name, taken one at a time in the order its usage gives.
class ScriptArguments
{
public:
    ScriptArguments(std::vector<std::string> words, std::string usage);

    /// Takes the next word; throws ScriptError naming `what` when there is none.
    std::string Next(const char* what);
    /// Takes the words not taken yet, all of them; afterwards none is left.
    std::vector<std::string> Rest();
    /// Throws ScriptError when a word is left over.
    void End() const;

    /// Returns a fault of this command, shown with its usage.
    [[nodiscard]] ScriptError Error(const std::string& message) const;

private:
    std::vector<std::string> m_words;
    std::size_t m_next = 0;
    std::string m_usage;
};

/// Parses a signed 64-bit decimal integer; throws ScriptError naming `what` when `word` is
/// not one or is out of range.
std::int64_t ParseInt64(const std::string& word, const char* what);
/// Parses a signed 32-bit decimal integer, likewise.
int ParseInt32(const std::string& word, const char* what);
/// Parses "true" or "false", likewise.
bool ParseBool(const std::string& word, const char* what);

inline zavo::ElementId ParseElement(const std::string& word)
{
    return zavo::ElementId(ParseInt64(word, "ELEMENT"));
}

/// Splits "ELEMENT=VALUE" at its first '='; throws ScriptError when there is none.
std::pair<std::string, std::string> SplitEntry(const std::string& word);

} // namespace zavo::host
