#include "zavo/DebugMessageMgr.h"

#include "zavo/WideText.h"

#include <atomic>
#include <cstdio>

namespace zavo
{

namespace
{

std::atomic<IDebugWarningSink*> g_sink{nullptr};

void WriteToStandardError(const DebugWarning& warning)
{
    const std::string line = "warning: " + warning.function + ": " + ToUtf8(warning.message) +
                             " [" + warning.file + ":" + std::to_string(warning.line) + ", " +
                             ToUtf8(warning.author) + ", " + ToUtf8(warning.date) + "]\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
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
