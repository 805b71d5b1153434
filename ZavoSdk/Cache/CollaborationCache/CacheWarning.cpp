#include "CacheWarning.h"

#include "zavo/DebugMessageMgr.h"

#include <string>

namespace zavo::cache_detail
{

void ReportWarning(const WarningSite& site, const wchar_t* message, const wchar_t* author)
{
    static constexpr const wchar_t* kWarningDate = L"2021-07-08";
    DebugMessageMgr::GetDebugMessageMgr()->ShowDebugWarn(site.file, site.line, site.function,
                                                         message, author, kWarningDate);
}

} // namespace zavo::cache_detail
