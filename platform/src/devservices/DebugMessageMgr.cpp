#include "zavo/DebugMessageMgr.h"

#include <atomic>
#include <cstdio>

namespace zavo
{

namespace
{

std::atomic<IDebugWarningSink*> g_sink{nullptr};

void WriteToStandardError(const DebugWarning& warning)
{
    std::fputs((DebugWarningLine(warning) + "\n").c_str(), stderr);
}

} // namespace

const DebugMessageMgr* DebugMessageMgr::GetDebugMessageMgr() noexcept
{
    static const DebugMessageMgr manager;
    return &manager;
}

void DebugMessageMgr::ShowDebugWarn(const std::string& file, int line, const std::string& function,
                                    const std::wstring& message, const std::wstring& author,
                                    const std::wstring& date) const
{
    const DebugWarning warning{file, line, function, message, author, date};
    if (IDebugWarningSink* sink = g_sink.load(std::memory_order_acquire))
    {
        sink->OnDebugWarning(warning);
    }
    else
    {
        WriteToStandardError(warning);
    }
}

IDebugWarningSink* DebugMessageMgr::InstallSink(IDebugWarningSink* sink) noexcept
{
    return g_sink.exchange(sink, std::memory_order_acq_rel);
}

} // namespace zavo
