#pragma once

#include "CollaborationCache/internal/CompilerHints.h"

namespace zavo::detail
{

/// Where a warning is reported from: the reporting class's source file, the line of the
/// reporting statement and the qualified function text.
struct WarningSite
{
    const char* file;
    int line;
    const char* function;
};

/// Expands to the site of the statement that expands this macro, in the file that expands it.
#define ZAVO_WARNING_SITE(functionText)                                                            \
    ::zavo::detail::WarningSite                                                                    \
    {                                                                                              \
        __FILE__, __LINE__, functionText                                                           \
    }

/// The warning of a single-element Set or Get given an invalid id.
inline constexpr const wchar_t* kInvalidIdMessage = L"elementId不合法";

/// Author of the owner, version and edit-privilege caches' warnings.
inline constexpr const wchar_t* kCacheCoreAuthor = L"collaboration-cache-core";
/// Author of the occupant cache's warnings.
inline constexpr const wchar_t* kOccupancyAuthor = L"collaboration-cache-occupancy";

/// Reports one debug warning through the platform's debug-message manager, dated as every
/// warning of this module is.
// The site comes field by field, not as a WarningSite reference: a caller that passed the
// address of its site would build the site in memory on every call, warning or not; given
// the fields, it loads them only on its way to this call. Marked cold for the same reason:
// the compiler moves the path to it out of the caller's fast path.
ZAVO_CACHE_COLD void ReportWarning(const char* file, int line, const char* function,
                                   const wchar_t* message, const wchar_t* author);

} // namespace zavo::detail
