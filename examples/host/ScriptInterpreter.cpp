#include "ScriptInterpreter.h"

#include <algorithm>

namespace zavo::host
{

namespace
{

constexpr std::string_view kSpaces = " \t";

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
        throw ScriptError(std::string(command->name) + ": " + error.what());
    }
}

int ScriptInterpreter::RunScript(std::istream& script, const std::string& scriptName,
                                 std::ostream& errors)
{
    int lineNumber = 0;
    for (std::string line; std::getline(script, line);)
    {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        try
        {
            RunLine(line);
        }
        catch (const ScriptError& error)
        {
            m_context.out.flush();
            errors << scriptName << ':' << lineNumber << ": " << error.what() << std::endl;
            return 1;
        }
    }
    return 0;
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
            "  get-batch for all but edit-privilege; get-into for version and edit-privilege,\n"
            "  whose form also prints whether every valid listed element may be edited;\n"
            "  reverse for owner and occupant; the lock commands for edit-privilege.\n"
            "ELEMENT and KEY are signed 64-bit integers, as are OWNER and OCCUPANT values;\n"
            "VERSION values are signed 32-bit integers; EDITABLE values are true or false.\n"
            "A LOCKID with spaces, or the empty one, is written in double quotes: \"\".\n"
            "Maps and reverse lookups are printed sorted by element id, lock groups by lock id.\n";
    return help;
}

} // namespace zavo::host
