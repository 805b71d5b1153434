#pragma once

#include "zavo/HostBuildCheck.h"

#include "zavo/DevServicesExport.h"

#include <string>
#include <tuple>

namespace zavo
{

/// One debug warning as the platform receives it.
struct DebugWarning
{
    std::string file;
    int line = 0;
    std::string function;
    std::wstring message;
    std::wstring author;
    std::wstring date;

    friend bool operator==(const DebugWarning& left, const DebugWarning& right)
    {
        return std::tie(left.file, left.line, left.function, left.message, left.author,
                        left.date) == std::tie(right.file, right.line, right.function,
                                               right.message, right.author, right.date);
    }
    friend bool operator!=(const DebugWarning& left, const DebugWarning& right)
    {
        return !(left == right);
    }
};

/// Where the debug-message manager delivers warnings. The default sink writes one line per
/// warning to standard error; a host or a test may install its own.
class ZAVO_DEVSERVICES_EXPORT IDebugWarningSink
{
public:
    virtual void OnDebugWarning(const DebugWarning& warning) = 0;

protected:
    ~IDebugWarningSink() = default;
};

/// The process's debug-message manager.
class ZAVO_DEVSERVICES_EXPORT DebugMessageMgr
{
public:
    /// The manager of the process; never null.
    static const DebugMessageMgr* GetDebugMessageMgr() noexcept;

    /// Reports one warning to the installed sink.
    void ShowDebugWarn(const std::string& file, int line, const std::string& function,
                       const std::wstring& message, const std::wstring& author,
                       const std::wstring& date) const;

    /// Installs `sink` (null restores the standard-error sink) and returns the sink that was
    /// installed before, null for the standard-error one. The caller keeps `sink` alive
    /// until it is replaced.
    static IDebugWarningSink* InstallSink(IDebugWarningSink* sink) noexcept;

    DebugMessageMgr(const DebugMessageMgr&) = delete;
    DebugMessageMgr& operator=(const DebugMessageMgr&) = delete;

private:
    DebugMessageMgr() = default;
};

} // namespace zavo
