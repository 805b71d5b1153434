#include "ScriptInterpreter.h"

#include <utf8.h>

#include <algorithm>
#include <cstdint>
#include <ios>
#include <istream>
#include <new>
#include <string>
#include <vector>

namespace zavo::host
{

namespace
{

constexpr std::string_view kSpaces = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

const ScriptCommand* FindCommand(const std::string& name)
{
    for (const std::span<const ScriptCommand> commands : {ModuleCommands(), CacheCommands()})
    {
        const auto found =
            std::find_if(commands.begin(), commands.end(),
                         [&](const ScriptCommand& command) { return name == command.name; });
        if (found != commands.end())
        {
            return &*found;
        }
    }
    return nullptr;
}

std::string_view Trimmed(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(kSpaces);
    if (first == std::string_view::npos)
    {
        return {};
    }
    return line.substr(first, line.find_last_not_of(kSpaces) - first + 1);
}

/// For its lifetime, a read that fails throws what made it fail instead of only marking the
/// stream bad: memory running out while a line is read is told from a read error.
class ThrowingReads
{
public:
    explicit ThrowingReads(std::istream& stream) : m_stream(stream), m_before(stream.exceptions())
    {
        stream.exceptions(m_before | std::ios_base::badbit);
    }
    ~ThrowingReads() { m_stream.exceptions(m_before); }
    ThrowingReads(const ThrowingReads&) = delete;
    ThrowingReads& operator=(const ThrowingReads&) = delete;

private:
    std::istream& m_stream;
    std::ios_base::iostate m_before;
};

// The platform's codec is this library's, which turns every sequence it does not accept here
// into U+FFFD: a text accepted here reaches the module as it is, and a line is checked
// without a copy of it.
bool IsUtf8(std::string_view text)
{
    return utf8::is_valid(text.begin(), text.end());
}

enum class LineRead
{
    kLine,
    kEnd,
    kTooLong,
};

/// Reads the next line, without its line end, into `buffer` (one byte longer than a line may
/// be, and one more for getline's terminating nul): never more than that of a longer line.
LineRead ReadLine(std::istream& script, std::vector<char>& buffer, std::string_view& line)
{
    script.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto extracted = static_cast<std::size_t>(script.gcount());
    if (script.fail())
    {
        // Nothing at the end of the input; otherwise a full buffer before the line's end.
        return script.eof() && extracted == 0 ? LineRead::kEnd : LineRead::kTooLong;
    }
    // Without end of input, the line end was extracted too.
    line = std::string_view(buffer.data(), script.eof() ? extracted : extracted - 1);
    if (line.ends_with('\r'))
    {
        line.remove_suffix(1);
    }
    return line.size() > ScriptInterpreter::kMaxLineLength ? LineRead::kTooLong : LineRead::kLine;
}

} // namespace

ScriptInterpreter::ScriptInterpreter(const zavo::ICollaborationCacheComponent& component,
                                     const collaborationcache::GUID& moduleId, std::ostream& out)
    : m_context{component, moduleId, out, {}}
{
}

ScriptInterpreter::~ScriptInterpreter()
{
    DestroyAll();
}

void ScriptInterpreter::RunLine(std::string_view line)
{
    // Distinct malformed texts would otherwise reach the module as one and the same text.
    if (!IsUtf8(line))
    {
        throw ScriptError("the line is not valid UTF-8 text");
    }
    line = Trimmed(line);
    if (line.empty() || line.front() == '#')
    {
        return;
    }
    const std::string_view name = line.substr(0, line.find_first_of(kSpaces));
    if (name == "echo")
    {
        m_context.out << Trimmed(line.substr(name.size())) << '\n';
        return;
    }
    m_context.out << "> " << line << '\n';
    std::vector<std::string> words = SplitWords(line);
    const ScriptCommand* command = FindCommand(words.front());
    if (command == nullptr)
    {
        throw ScriptError("unknown command '" + words.front() + "' (--help lists the commands)");
    }
    words.erase(words.begin());
    ScriptArguments arguments(std::move(words), command->usage);
    try
    {
        command->run(m_context, arguments);
    }
    catch (const ScriptError& error)
    {
        throw ScriptError(std::string(command->name) + ": " + error.Message());
    }
}

ScriptEnd ScriptInterpreter::RunScript(std::istream& script, const std::string& scriptName,
                                       std::ostream& errors, std::int64_t firstLineNumber)
{
    // The line being read or run: a fault before the first line is read is that line's.
    std::int64_t lineNumber = firstLineNumber;
    const auto report = [&](std::string_view message)
    {
        m_context.out.flush();
        errors << scriptName << ':' << lineNumber << ": " << message << std::endl;
    };
    try
    {
        const ThrowingReads throwingReads(script);
        std::vector<char> buffer(kMaxLineLength + 2);
        for (;; ++lineNumber)
        {
            std::string_view line;
            switch (ReadLine(script, buffer, line))
            {
            case LineRead::kEnd:
                return ScriptEnd::kDone;
            case LineRead::kTooLong:
                throw ScriptError("the line is longer than " + std::to_string(kMaxLineLength) +
                                  " bytes");
            case LineRead::kLine:
                break;
            }
            if (lineNumber == firstLineNumber && line.starts_with(kByteOrderMark))
            {
                line.remove_prefix(kByteOrderMark.size());
            }
            RunLine(line);
            if (m_context.out.bad())
            {
                return ScriptEnd::kWriteFault;
            }
        }
    }
    catch (const ScriptError& error)
    {
        report(error.Message());
        return ScriptEnd::kFaultyLine;
    }
    catch (const std::bad_alloc&)
    {
        report("out of memory");
        return ScriptEnd::kOutOfMemory;
    }
    catch (const std::ios_base::failure&)
    {
        return ScriptEnd::kReadFault;
    }
}

void ScriptInterpreter::DestroyAll() noexcept
{
    m_context.caches.clear();
}

std::string ScriptInterpreter::CommandHelp()
{
    std::string help;
    const auto list = [&](const char* heading, std::span<const ScriptCommand> commands)
    {
        help += heading;
        for (const ScriptCommand& command : commands)
        {
            std::string usage = command.usage;
            usage.resize(std::max<std::size_t>(usage.size() + 2, 46), ' ');
            help += "  " + usage + command.summary + "\n";
        }
    };
    list("Caches and the module:\n", ModuleCommands());
    list("Operations of the cache NAME:\n", CacheCommands());
    help += "Other lines:\n"
            "  echo TEXT                                     prints TEXT\n"
            "  # ...                                         a comment; blank lines are ignored\n"
            "\n"
            "KIND is one of " +
            KindNames() +
            ".\nEvery kind has every operation above except these:\n"
            "  get-batch for " +
            InWords(KindNamesWhere([](auto kind) { return kind.kReturningBatchGet; })) +
            ";\n"
            "  get-into for " +
            InWords(KindNamesWhere([](auto kind) { return kind.kFillingBatchGet; })) +
            ", whose edit-privilege form\n"
            "  also prints whether every valid listed element may be edited;\n"
            "  reverse for " +
            InWords(KindNamesWhere([](auto kind) { return kind.kReverseLookup; })) +
            ";\n"
            "  the lock commands for " +
            InWords(KindNamesWhere([](auto kind) { return kind.kLockGroups; })) +
            ".\n"
            "ELEMENT and KEY are signed 64-bit integers, as are " +
            InWords(ValueNamesOf<long long>()) + " values;\n" + InWords(ValueNamesOf<int>()) +
            " values are signed 32-bit integers; " + InWords(ValueNamesOf<bool>()) +
            " values are true or false.\n"
            "A LOCKID with spaces, or the empty one, is written in double quotes: \"\".\n"
            "Maps and reverse lookups are printed sorted by element id, lock groups by lock id.\n";
    return help;
}

} // namespace zavo::host
