#pragma once

/// \file
/// The platform's debug-message manager, through which the module reports bad input.

#include "zavo/HostBuildCheck.h"

#include "zavo/DevServicesExport.h"
#include "zavo/WideText.h"

#include <string>
#include <tuple>

namespace zavo
{

/// One debug warning as the platform receives it.
struct DebugWarning
{
    /// The reporting source file, relative to the source tree.
    std::string file;
    /// The line of the reporting statement.
    int line = 0;
    /// The qualified operation without parameters, for example "zavo::ElementOwnerManager::Get".
    std::string function;
    /// What was wrong, for example "elementId不合法".
    std::wstring message;
    /// The developer tag of the reporting class.
    std::wstring author;
    /// The date the reporting code gives, as text.
    std::wstring date;

    /// Equal when every field is equal.
    friend bool operator==(const DebugWarning& left, const DebugWarning& right)
    {
        return std::tie(left.file, left.line, left.function, left.message, left.author,
                        left.date) == std::tie(right.file, right.line, right.function,
                                               right.message, right.author, right.date);
    }
    /// Not equal when operator== answers false.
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
    /// Receives one warning, on the reporting thread; may be called from several threads at
    /// once. Should it throw, the exception reaches the operation that reported. It may
    /// report a warning itself, which goes to the sink installed then, and install or
    /// uninstall a sink.
    virtual void OnDebugWarning(const DebugWarning& warning) = 0;

protected:
    /// Not destroyed through this interface: the installer owns the sink.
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
    /// until it is replaced. Returns once no other thread is inside the replaced sink's
    /// OnDebugWarning, so that the caller may destroy it at once; called from inside a
    /// sink's OnDebugWarning, it returns without waiting (waiting there could deadlock), and
    /// the replaced sink must then outlive the calls still under way in it.
    static IDebugWarningSink* InstallSink(IDebugWarningSink* sink) noexcept;

    /// One manager per process: not copyable.
    DebugMessageMgr(const DebugMessageMgr&) = delete;
    /// One manager per process: not assignable.
    DebugMessageMgr& operator=(const DebugMessageMgr&) = delete;

private:
    DebugMessageMgr() = default;
};

/// The line the standard-error sink writes for `warning`, without its line break:
/// "warning: FUNCTION: MESSAGE [FILE:LINE, AUTHOR, DATE]", the wide texts in UTF-8.
inline std::string DebugWarningLine(const DebugWarning& warning)
{
    return "warning: " + warning.function + ": " + ToUtf8(warning.message) + " [" + warning.file +
           ":" + std::to_string(warning.line) + ", " + ToUtf8(warning.author) + ", " +
           ToUtf8(warning.date) + "]";
}

/// A sink installed for its own lifetime: made, it replaces the installed sink; destroyed,
/// it puts that one back. Sinks are made and destroyed in nested order, before and after the
/// threads that warn.
class ScopedDebugWarningSink : public IDebugWarningSink
{
public:
    /// One installation per object: not copyable.
    ScopedDebugWarningSink(const ScopedDebugWarningSink&) = delete;
    /// One installation per object: not assignable.
    ScopedDebugWarningSink& operator=(const ScopedDebugWarningSink&) = delete;

protected:
    /// Installs this sink.
    ScopedDebugWarningSink() noexcept : m_previous(DebugMessageMgr::InstallSink(this)) {}
    /// Puts back the sink this one replaced.
    ~ScopedDebugWarningSink() { DebugMessageMgr::InstallSink(m_previous); }

private:
    IDebugWarningSink* m_previous;
};

} // namespace zavo
