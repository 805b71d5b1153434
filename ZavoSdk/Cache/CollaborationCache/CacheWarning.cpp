/*
 * Hands a warning's source position, text and author on to the platform's debug message manager,
 * adding the same fixed date to each call.
 */
#include "CollaborationCache/internal/CacheWarning.h"

#include "zavo/DebugMessageMgr.h"

#include <string>

namespace zavo::detail
{

void ReportWarning(const char* file, int line, const char* function, const wchar_t* message,
                   const wchar_t* author)
{
    static constexpr const wchar_t* kWarningDate = L"2021-07-08";
    DebugMessageMgr::GetDebugMessageMgr()->ShowDebugWarn(file, line, function, message, author,
                                                         kWarningDate);
}

} // namespace zavo::detail
