/*
 * Turns one script line into words, hands those words out in order, and converts single words to
 * integers, booleans or pairs. SplitWords works on the whole line; the words after the command's
 * name then fill a ScriptArguments, whose cursor m_next only moves forward, through Next and Rest,
 * until End checks that it has reached the last word. Faults are thrown as ScriptError, and those
 * built by ScriptArguments::Error also carry the command's usage.
 */
#include "ScriptArguments.h"

#include <charconv>
#include <system_error>

namespace zavo::host
{

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

std::string Quoted(const std::string& word)
{
    return "'" + word + "'";
}

template <class Integer> Integer ParseInteger(const std::string& word, const char* what)
{
    Integer value{};
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // Tested before the malformed case, so 3000000000 read as an int gets this message; so does
    // 3000000000x, whose tail is not looked at.
    if (error == std::errc::result_out_of_range)
    {
        throw ScriptError("number " + Quoted(word) + " is out of range for " + what);
    }
    // from_chars stops at the first character it cannot use: "12x" yields 12 without an error, and
    // only stop != end rejects it. A leading plus or space is an error by itself.
    if (word.empty() || error != std::errc() || stop != end)
    {
        throw ScriptError("malformed number " + Quoted(word) + " for " + what);
    }
    return value;
}

} // namespace

std::vector<std::string> SplitWords(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size())
    {
        if (IsSpace(line[at]))
        {
            ++at;
            continue;
        }
        std::string word;
        // Quotes and backslashes inside an unquoted word are ordinary characters: ab"c is one word
        // of four.
        if (line[at] != '"')
        {
            while (at < line.size() && !IsSpace(line[at]))
            {
                word.push_back(line[at++]);
            }
            words.push_back(std::move(word));
            continue;
        }
        ++at;
        for (;;)
        {
            if (at == line.size())
            {
                throw ScriptError("quoted text without its closing quote");
            }
            const char c = line[at++];
            if (c == '"')
            {
                break;
            }
            if (c == '\\')
            {
                // The size test comes first because line[at] must not be read past the end.
                if (at == line.size() || (line[at] != '"' && line[at] != '\\'))
                {
                    throw ScriptError("in quoted text a backslash must come before \" or \\");
                }
                word.push_back(line[at++]);
                continue;
            }
            word.push_back(c);
        }
        // Without this test, "a"b would silently become two words, a and b.
        if (at < line.size() && !IsSpace(line[at]))
        {
            throw ScriptError("quoted text must end its word");
        }
        // Reached for "" as well, which adds an empty word.
        words.push_back(std::move(word));
    }
    return words;
}

ScriptArguments::ScriptArguments(std::vector<std::string> words, std::string usage)
    : m_words(std::move(words)), m_usage(std::move(usage))
{
}

std::string ScriptArguments::Next(const char* what)
{
    if (m_next == m_words.size())
    {
        throw Error(std::string("missing argument ") + what);
    }
    return m_words[m_next++];
}

std::vector<std::string> ScriptArguments::Rest()
{
    std::vector<std::string> rest(m_words.begin() + static_cast<std::ptrdiff_t>(m_next),
                                  m_words.end());
    m_next = m_words.size();
    return rest;
}

void ScriptArguments::End() const
{
    if (m_next != m_words.size())
    {
        throw Error("unexpected argument " + Quoted(m_words[m_next]));
    }
}

ScriptError ScriptArguments::Error(const std::string& message) const
{
    return ScriptError(message + " (usage: " + m_usage + ")");
}

std::int64_t ParseInt64(const std::string& word, const char* what)
{
    return ParseInteger<std::int64_t>(word, what);
}

int ParseInt32(const std::string& word, const char* what)
{
    return ParseInteger<int>(word, what);
}

bool ParseBool(const std::string& word, const char* what)
{
    if (word == "true")
    {
        return true;
    }
    if (word == "false")
    {
        return false;
    }
    throw ScriptError(std::string("expected true or false for ") + what + ", not " + Quoted(word));
}

std::pair<std::string, std::string> SplitEntry(const std::string& word)
{
    // Later equals signs stay in the value: "7=a=b" gives "7" and "a=b", and either side may be
    // empty.
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos)
    {
        throw ScriptError("batch entry " + Quoted(word) + " is not ELEMENT=VALUE");
    }
    return {word.substr(0, equals), word.substr(equals + 1)};
}

} // namespace zavo::host
