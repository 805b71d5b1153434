#pragma once

// The printed forms of results. What the module leaves in no particular order (the entries
// of a map, the elements of a reverse lookup) is printed sorted, so that the same state
// always prints the same; a lock group's list keeps its stored order, which is the order it was set
// in.

#include "CollaborationCache/ModuleGuid.h"
#include "zavo/ElementId.h"
#include "zavo/ElementIdHash.h"
#include "zavo/IElementEditPrivilegeManager.h"

#include <string>
#include <vector>

namespace zavo::host
{

std::string ValueText(long long value);
std::string ValueText(int value);
std::string ValueText(bool value);

/// Writes `map` as "{7: 42, 8: -1}", by ascending element id.
template <class Value> std::string MapText(const zavo::ElementMap<Value>& map);

/// Writes `ids` as "[7, 9]", by ascending element id.
std::string SortedIdsText(std::vector<zavo::ElementId> ids);
/// Writes `ids` as "[5, -1, 5]", in the given order.
std::string IdsText(const std::vector<zavo::ElementId>& ids);

/// Writes `groups` as "{"A": [7, 8], "B": [9]}", by ascending lock id, each list in its
/// stored order.
std::string LockGroupsText(const zavo::ElementLockGroupMap& groups);

/// Writes a wide text in double quotes, as UTF-8, with " and \ escaped; "null" for a null
/// pointer.
std::string TextOrNull(const wchar_t* text);
std::string QuotedText(const std::wstring& text);

/// Writes `guid` as "{097AD81E-7DA2-4C1C-A356-5DABFCFF56E0}".
std::string GuidText(const collaborationcache::GUID& guid);

extern template std::string MapText(const zavo::ElementMap<long long>&);
extern template std::string MapText(const zavo::ElementMap<int>&);
extern template std::string MapText(const zavo::ElementMap<bool>&);

} // namespace zavo::host
