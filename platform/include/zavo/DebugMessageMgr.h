#pragma once

/// \file
/// The platform's debug-message manager, through which the module reports bad input.

#include "zavo/HostBuildCheck.h"

#include "zavo/DevServicesExport.h"
#include "zavo/HeaderPortability.h"
#include "zavo/WideText.h"

#include <string>
#include <tuple>

namespace zavo
{

/// One debug warning as the platform receives it. Two warnings are equal when every field is
/// equal.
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
    /// Who reports: the name the reporting class gives, for example "collaboration-cache-core".
    std::wstring author;
    /// The date the reporting code gives, as text.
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

ZAVO_BEGIN_INLINE_VTABLES
/// Where the debug-message manager delivers warnings. The default sink writes one line per
/// warning to standard error; a host or a test may install its own, and keeps it: a sink is
/// never destroyed through this interface.
class ZAVO_DEVSERVICES_EXPORT IDebugWarningSink
{
public:
    /// Receives one warning, on the reporting thread; may be called from several threads at
    /// once. Should it throw, the exception reaches the operation that reported. It may
    /// report a warning itself, which goes to the sink installed then, and install or
    /// uninstall a sink. It must not destroy the object whose call reported the warning:
    /// that object must outlive the call, as any object must.
    virtual void OnDebugWarning(const DebugWarning& warning) = 0;

protected:
    ~IDebugWarningSink() = default;
};
ZAVO_END_INLINE_VTABLES

/// The process's debug-message manager: one per process, neither copyable nor assignable.
/// Neither ShowDebugWarn nor InstallSink may be called from a signal handler: a warning
/// allocates, and both take a lock that the interrupted thread may hold.
class ZAVO_DEVSERVICES_EXPORT DebugMessageMgr
{
public:
    /// Returns the manager of the process; never null.
    static const DebugMessageMgr* GetDebugMessageMgr() noexcept;

    /// Reports one warning to the installed sink.
    void ShowDebugWarn(const std::string& file, int line, const std::string& function,
                       const std::wstring& message, const std::wstring& author,
                       const std::wstring& date) const;

    /// Installs `sink` (null restores the standard-error sink) and returns the sink that was
    /// installed before, null for the standard-error one. The caller keeps `sink` alive
    /// until it is replaced. Returns once the calls that other threads had under way in the
    /// replaced sink's OnDebugWarning when the replacement began have left it, so that the
    /// caller may destroy it at once, unless it has been installed again meanwhile: calls that
    /// enter it after that are not waited for. Called from inside a sink's OnDebugWarning, it
    /// returns without waiting (waiting there could deadlock), and the replaced sink must then
    /// outlive the calls still under way in it. The wait holds off the thread's cancellation
    /// (pthread_cancel) until it ends, and waits for nothing once the system has ended the
    /// process's other threads (Windows, as it detaches the DLLs at process exit). In the
    /// child of a fork() it waits for none of the calls of the parent's other threads.
    ///
    /// What follows from the wait: never replace or destroy a sink (a
    /// ScopedDebugWarningSink) while holding a lock that the sink may take, which a thread
    /// inside it would wait for while the replacement waits for that thread; a thread that a
    /// sink's OnDebugWarning starts and that then replaces that sink waits for the call that
    /// started it, a deadlock if that call joins the thread; a thread ended inside a sink
    /// without unwinding (TerminateThread, outside process exit) is waited for forever. A sink
    /// whose code lives in a library must be replaced before that library is unloaded, and
    /// unloading the module while one of its caches is alive is a crash.
    static IDebugWarningSink* InstallSink(IDebugWarningSink* sink) noexcept;

    DebugMessageMgr(const DebugMessageMgr&) = delete;
    DebugMessageMgr& operator=(const DebugMessageMgr&) = delete;

private:
    DebugMessageMgr() = default;
};

/// Returns the line the standard-error sink writes for `warning`, without its line break:
/// "warning: FUNCTION: MESSAGE [FILE:LINE, AUTHOR, DATE]", the wide texts in UTF-8.
inline std::string DebugWarningLine(const DebugWarning& warning)
{
    return "warning: " + warning.function + ": " + ToUtf8(warning.message) + " [" + warning.file +
           ":" + std::to_string(warning.line) + ", " + ToUtf8(warning.author) + ", " +
           ToUtf8(warning.date) + "]";
}

ZAVO_BEGIN_INLINE_VTABLES
/// A sink installed for its own lifetime: made, it replaces the installed sink; destroyed,
/// it puts that one back. Sinks are made and destroyed in nested order, before and after the
/// threads that warn. One installation per object: neither copyable nor assignable.
class ScopedDebugWarningSink : public IDebugWarningSink
{
public:
    ScopedDebugWarningSink(const ScopedDebugWarningSink&) = delete;
    ScopedDebugWarningSink& operator=(const ScopedDebugWarningSink&) = delete;

protected:
    ScopedDebugWarningSink() noexcept : m_previous(DebugMessageMgr::InstallSink(this)) {}
    ~ScopedDebugWarningSink() { DebugMessageMgr::InstallSink(m_previous); }

private:
    IDebugWarningSink* m_previous;
};
ZAVO_END_INLINE_VTABLES

} // namespace zavo

ZAVO_CHECK_BOUNDARY_LAYOUT(STRING, std::string);
ZAVO_CHECK_BOUNDARY_LAYOUT(WIDE_STRING, std::wstring);
ZAVO_CHECK_BOUNDARY_LAYOUT(DEBUG_WARNING, zavo::DebugWarning);
