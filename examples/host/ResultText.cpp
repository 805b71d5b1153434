/*
 * Formats values, maps, id lists, lock groups and identifiers as the one-line texts that commands
 * print. The larger forms are built from the smaller ones, so a change to ValueText, IdsText or
 * QuotedText shows in them as well. Maps and lock groups are sorted first, so that equal content
 * prints equally, while IdsText keeps the order it is given.
 */
#include "ResultText.h"

#include "zavo/WideText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <utility>

namespace zavo::host
{

std::string ValueText(long long value)
{
    return std::to_string(value);
}

std::string ValueText(int value)
{
    return std::to_string(value);
}

std::string ValueText(bool value)
{
    return value ? "true" : "false";
}

template <class Value> std::string MapText(const zavo::ElementMap<Value>& map)
{
    std::vector<std::pair<std::int64_t, Value>> entries;
    entries.reserve(map.size());
    for (const auto& [element, value] : map)
    {
        entries.emplace_back(element.AsInt64(), value);
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    std::string text = "{";
    for (const auto& [element, value] : entries)
    {
        // The text holds only the brace before the first entry, so a size above 1 means that a
        // separator is due. Entries 9: 5 and 7: 3 give {7: 3, 9: 5}.
        text += (text.size() > 1 ? ", " : "") + std::to_string(element) + ": " + ValueText(value);
    }
    return text + "}";
}

// The template's body is visible only here, so other files link against these instantiations. A
// new value type needs a line here and a ValueText overload.
template std::string MapText(const zavo::ElementMap<long long>&);
template std::string MapText(const zavo::ElementMap<int>&);
template std::string MapText(const zavo::ElementMap<bool>&);

std::string SortedIdsText(std::vector<zavo::ElementId> ids)
{
    std::sort(ids.begin(), ids.end(),
              [](const zavo::ElementId& left, const zavo::ElementId& right)
              { return left.AsInt64() < right.AsInt64(); });
    return IdsText(ids);
}

std::string IdsText(const std::vector<zavo::ElementId>& ids)
{
    std::string text = "[";
    for (const zavo::ElementId& id : ids)
    {
        text += (text.size() > 1 ? ", " : "") + std::to_string(id.AsInt64());
    }
    return text + "]";
}

std::string LockGroupsText(const zavo::ElementLockGroupMap& groups)
{
    // Copied into an ordered map only to list the groups by lock id; the ids within a group keep
    // their order.
    const std::map<std::wstring, std::vector<zavo::ElementId>> sorted(groups.begin(), groups.end());
    std::string text = "{";
    for (const auto& [lockId, ids] : sorted)
    {
        text += (text.size() > 1 ? ", " : "") + QuotedText(lockId) + ": " + IdsText(ids);
    }
    return text + "}";
}

std::string TextOrNull(const wchar_t* text)
{
    return text == nullptr ? "null" : QuotedText(text);
}

std::string QuotedText(const std::wstring& text)
{
    std::string quoted = "\"";
    // Going byte by byte is enough, because in UTF-8 no byte of a longer character equals a quote
    // or a backslash.
    for (const char c : zavo::ToUtf8(text))
    {
        if (c == '"' || c == '\\')
        {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
    }
    return quoted + "\"";
}

std::string GuidText(const collaborationcache::GUID& guid)
{
    // The text takes 38 characters and a terminating zero, so 40 is enough.
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), static_cast<unsigned>(guid.Data2),
                  static_cast<unsigned>(guid.Data3), guid.Data4[0], guid.Data4[1], guid.Data4[2],
                  guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text.data();
}

} // namespace zavo::host
