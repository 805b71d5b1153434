// zavo-host: loads the CollaborationCache module as the platform does and runs a
// demonstration or a script of commands against the component it registers.
#include "AddinSession.h"
#include "BrokenPipe.h"
#include "Demonstration.h"
#include "ExecutableDirectory.h"
#include "ResultText.h"
#include "ScriptInterpreter.h"
#include "Utf8Path.h"
#include "WarningPrinter.h"

#include "CollaborationCache/ModuleGuid.h"

#include "zavo/WideText.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using zavo::host::ScriptEnd;
using zavo::host::ScriptInterpreter;
using zavo::loader::AddinSession;
using zavo::loader::PathFromUtf8;
using zavo::loader::Utf8Text;

constexpr int kScriptFault = 1;
constexpr int kUsageOrSetupFault = 2;
constexpr int kRunFault = 3;

const collaborationcache::GUID& ModuleIdOf(const AddinSession& session)
{
    return session.ModuleId<collaborationcache::GUID>();
}

struct Options
{
    bool help = false;
    std::optional<std::string> script;
    std::optional<std::filesystem::path> module;
};

std::string Usage()
{
    return "Usage: zavo-host [--module LIBRARY] [--script FILE | --script -] | --help\n"
           "\n"
           "Loads the CollaborationCache module (by default the one built beside this\n"
           "program; LIBRARY is a path, and one without a folder is in the current folder),\n"
           "calls InitializeAddin, and takes the component it registers.\n"
           "Without --script it runs a short demonstration; with --script it runs the\n"
           "commands of FILE (- for standard input), one per line of at most " +
           std::to_string(ScriptInterpreter::kMaxLineLength) +
           " bytes.\n"
           "Each command is shown after \"> \", followed by its result and any warning\n"
           "the module reports. The first faulty line stops the run. At the end every\n"
           "cache is destroyed, then UnInitializeAddin is called and the module unloaded.\n"
           "\n"
           "Exit status:\n"
           "  0  the demonstration or the script ran to its end\n"
           "  1  a script line is faulty; FILE:LINE: on standard error names it\n"
           "  2  the run cannot start: an argument is not understood, the script file\n"
           "     cannot be opened (missing, a directory, unreadable) or the module\n"
           "     cannot be loaded\n"
           "  3  the run started and could not go on: the script could not be read, the\n"
           "     output could not be written (a full disk, or a pipe its reader closed:\n"
           "     the host ignores SIGPIPE) or the memory ran out\n"
           "\n";
}

/// Returns the path of the library named on the command line: one without a folder is in
/// the current folder, never looked for along the loader's search path.
std::filesystem::path ModulePath(const std::string& name)
{
    if (name.empty())
    {
        throw std::invalid_argument("--module needs a library's path, not an empty name");
    }
    std::filesystem::path path = PathFromUtf8(name);
    return path.has_parent_path() ? path : std::filesystem::path(".") / path;
}

/// Returns the options, or a message for a command line that is not understood.
Options ParseOptions(const std::vector<std::string>& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        const auto value = [&]() -> std::string
        {
            if (i + 1 == arguments.size())
            {
                throw std::invalid_argument(argument + " needs a value");
            }
            return arguments[++i];
        };
        if (argument == "--help" || argument == "-h")
        {
            options.help = true;
        }
        else if (argument == "--script" && !options.script)
        {
            options.script = value();
        }
        else if (argument == "--module" && !options.module)
        {
            options.module = ModulePath(value());
        }
        else
        {
            throw std::invalid_argument("unexpected argument '" + argument + "'");
        }
    }
    return options;
}

std::filesystem::path DefaultModulePath()
{
    // The module's path relative to this program's directory in the build tree.
    return zavo::loader::ExecutableDirectory() / ZAVO_DEFAULT_MODULE;
}

/// Returns the exit status for how a script ended. A read fault is reported here; a write
/// fault is left to the final check of the output.
int ExitStatus(ScriptEnd end, const std::string& scriptName)
{
    switch (end)
    {
    case ScriptEnd::kDone:
        return 0;
    case ScriptEnd::kFaultyLine:
        return kScriptFault;
    case ScriptEnd::kReadFault:
        std::cerr << "zavo-host: cannot read the script " << scriptName << '\n';
        return kRunFault;
    case ScriptEnd::kOutOfMemory:
    case ScriptEnd::kWriteFault:
        break;
    }
    return kRunFault;
}

int RunDemonstration(const std::filesystem::path& modulePath)
{
    std::cout << "Loading " << Utf8Text(modulePath.filename())
              << " by path and calling its InitializeAddin.\n";
    AddinSession session(modulePath);
    std::cout << "The module registered its component; MODULE_ID is "
              << zavo::host::GuidText(ModuleIdOf(session)) << ".\n"
              << "Each command below calls the component or one cache through its interface.\n\n";
    {
        ScriptInterpreter interpreter(session.Component(), ModuleIdOf(session), std::cout);
        std::istringstream script{std::string(zavo::host::DemonstrationScript())};
        const ScriptEnd end = interpreter.RunScript(script, "demonstration", std::cerr);
        if (end != ScriptEnd::kDone)
        {
            return ExitStatus(end, "demonstration");
        }
    }
    session.End();
    std::cout << "\nCalled UnInitializeAddin and unloaded the module.\n";
    return 0;
}

int RunScriptFile(const std::filesystem::path& modulePath, const std::string& scriptPath)
{
    const bool fromStandardInput = scriptPath == "-";
    std::ifstream file;
    if (!fromStandardInput)
    {
        std::error_code ignored;
        if (std::filesystem::is_directory(PathFromUtf8(scriptPath), ignored))
        {
            std::cerr << "zavo-host: the script " << scriptPath << " is a directory\n";
            return kUsageOrSetupFault;
        }
        file.open(PathFromUtf8(scriptPath));
        if (!file)
        {
            std::cerr << "zavo-host: cannot open the script " << scriptPath << '\n';
            return kUsageOrSetupFault;
        }
    }
    std::istream& script = fromStandardInput ? std::cin : file;
    AddinSession session(modulePath);
    ScriptInterpreter interpreter(session.Component(), ModuleIdOf(session), std::cout);
    ScriptEnd end =
        interpreter.RunScript(script, fromStandardInput ? "<stdin>" : scriptPath, std::cerr);
    // std::cin reads through the C library's stdin, whose read errors end it as end of file.
    if (end == ScriptEnd::kDone && fromStandardInput && std::ferror(stdin) != 0)
    {
        end = ScriptEnd::kReadFault;
    }
    interpreter.DestroyAll();
    session.End();
    return ExitStatus(end, fromStandardInput ? "from standard input" : scriptPath);
}

/// Returns whether everything written to standard output got there.
bool OutputWritten()
{
    std::cout.flush();
    return !std::cout.fail() && std::ferror(stdout) == 0;
}

int Run(const Options& options)
{
    if (options.help)
    {
        std::cout << Usage() << ScriptInterpreter::CommandHelp();
        return 0;
    }
    try
    {
        const zavo::host::WarningPrinter warnings(std::cout);
        const std::filesystem::path modulePath = options.module.value_or(DefaultModulePath());
        return options.script ? RunScriptFile(modulePath, *options.script)
                              : RunDemonstration(modulePath);
    }
    catch (const std::bad_alloc&)
    {
        std::cout.flush();
        std::cerr << "zavo-host: out of memory\n";
        return kRunFault;
    }
    catch (const std::exception& error)
    {
        std::cout.flush();
        std::cerr << "zavo-host: " << error.what() << '\n';
        return kUsageOrSetupFault;
    }
}

/// Runs the host on its arguments (after the program's name), each UTF-8.
int Main(const std::vector<std::string>& arguments)
{
    zavo::host::IgnoreBrokenPipeSignal();
    Options options;
    try
    {
        options = ParseOptions(arguments);
    }
    catch (const std::invalid_argument& error)
    {
        std::cerr << "zavo-host: " << error.what() << "\n\n" << Usage();
        return kUsageOrSetupFault;
    }
    const int status = Run(options);
    if (!OutputWritten())
    {
        std::cerr << "zavo-host: cannot write to standard output\n";
        return kRunFault;
    }
    return status;
}

} // namespace

// Windows gives a program's narrow arguments in the ANSI code page, which loses every
// character it cannot spell (a module or script in a folder named in another script); its
// wide arguments are the command line as typed.
#if defined(_WIN32)
int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
    {
        arguments.push_back(zavo::ToUtf8(argv[i]));
    }
    return Main(arguments);
}
#else
int main(int argc, char** argv)
{
    return Main(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
