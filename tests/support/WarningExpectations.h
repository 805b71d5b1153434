#pragma once

// What a test expects of a warning beyond what it writes out itself: where in the source a
// reporting statement stands, the message of an invalid element id, and the date every
// warning of the module carries. A class's own texts are in CacheClasses.h.

#include <string>

namespace zavo::testing
{

/// The 1-based line of the only line of a source file of this tree that contains `needle`;
/// 0 when none does or several do. `relativePath` is relative to the source tree.
int LineContaining(const std::string& relativePath, const std::string& needle);

/// The message of every warning of an invalid element id, whichever class and operation.
inline constexpr const wchar_t* kInvalidIdMessage = L"elementId不合法";

/// The date every warning of the module carries.
inline const std::wstring kWarningDate = L"2021-07-08";

} // namespace zavo::testing
