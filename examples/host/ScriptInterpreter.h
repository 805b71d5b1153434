#pragma once

#include "ScriptContext.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace zavo::host
{

/// How a run of a script ended.
enum class ScriptEnd
{
    kDone,
    /// A line was faulty; its fault was reported.
    kFaultyLine,
    /// The memory ran out while a line ran; that was reported with the line.
    kOutOfMemory,
    /// The script could not be read; nothing was reported.
    kReadFault,
    /// The output could not be written; nothing was reported.
    kWriteFault,
};

/// Runs the commands of the script language against a registered component. Results and
/// the debug warnings they cause go to `out`, in the order they happen.
class ScriptInterpreter
{
public:
    ScriptInterpreter(const zavo::ICollaborationCacheComponent& component,
                      const collaborationcache::GUID& moduleId, std::ostream& out);
    /// The most bytes a line may hold, its line end not counted.
    static constexpr std::size_t kMaxLineLength = 65536;

    /// Destroys every cache still held.
    ~ScriptInterpreter();
    ScriptInterpreter(const ScriptInterpreter&) = delete;
    ScriptInterpreter& operator=(const ScriptInterpreter&) = delete;

    /// Runs one line: a command is shown after "> ", then run; "echo" prints its text; a
    /// blank line or one whose first word starts with # does nothing. Throws ScriptError
    /// for a fault of the line (text that is not UTF-8 among them), before the command has
    /// changed anything.
    void RunLine(std::string_view line);

    /// Runs every line of `script` until the end, the first faulty line, or the first line
    /// after which the output has failed. A UTF-8 byte-order mark before the first line is
    /// skipped. A faulty line, and a line that ran out of memory, are reported to `errors`
    /// as "NAME:LINE: message".
    ScriptEnd RunScript(std::istream& script, const std::string& scriptName, std::ostream& errors,
                        std::int64_t firstLineNumber = 1);

    /// Destroys every cache still held.
    void DestroyAll() noexcept;

    /// Returns what --help shows about the commands.
    static std::string CommandHelp();

private:
    ScriptContext m_context;
};

} // namespace zavo::host
