#pragma once

#include "ScriptContext.h"

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace zavo::host
{

/// Runs the commands of the script language against a registered component. Results and
/// the debug warnings they cause go to `out`, in the order they happen.
class ScriptInterpreter
{
public:
    ScriptInterpreter(const zavo::ICollaborationCacheComponent& component,
                      const collaborationcache::GUID& moduleId, std::ostream& out);
    /// Destroys every cache still held.
    ~ScriptInterpreter();
    ScriptInterpreter(const ScriptInterpreter&) = delete;
    ScriptInterpreter& operator=(const ScriptInterpreter&) = delete;

    /// Runs one line: a command is shown after "> ", then run; "echo" prints its text; a
    /// blank line or one whose first word starts with # does nothing. Throws ScriptError
    /// for a fault of the line, before the command has changed anything.
    void RunLine(std::string_view line);

    /// Runs every line of `script` until the end or the first faulty line, which is
    /// reported to `errors` as "NAME:LINE: message". Returns 0, or 1 after a fault.
    int RunScript(std::istream& script, const std::string& scriptName, std::ostream& errors);

    /// Destroys every cache still held.
    void DestroyAll() noexcept;

    /// What --help shows about the commands.
    static std::string CommandHelp();

private:
    ScriptContext m_context;
};

} // namespace zavo::host
