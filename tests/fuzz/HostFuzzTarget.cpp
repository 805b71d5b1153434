// Fuzz target of the sample host's script interpreter on the component compiled in. An
// input whose first byte is 0xFF (never the start of a UTF-8 text) is read as a sequence
// of generated commands; any other input is the script itself, as the seed corpus's
// scripts of the host's transcripts are. Each script runs twice, each time on a freshly
// initialised module. Only a faulty line may stop a run, its message names a line of the
// script, and both runs print the same.
#include "CacheKindList.h"
#include "FuzzSupport.h"

#include "CollaborationCache/AddinEntry.h"
#include "CollaborationCache/ModuleId.h"
#include "CollaborationCache/internal/ModuleTextRegistry.h"
#include "ScriptContext.h"
#include "ScriptInterpreter.h"
#include "WarningPrinter.h"

#include "zavo/ICollaborationCacheComponent.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace
{

using zavo::host::ScriptEnd;

constexpr std::uint8_t kGeneratedCommands = 0xFF;

/// Words a generated command takes besides the names and the kinds: numbers at and past their
/// limits, entries, lock ids and class types, well-formed or not.
constexpr std::array<std::string_view, 33> kOtherWords{"kind",
                                                       "0",
                                                       "1",
                                                       "2",
                                                       "7",
                                                       "-1",
                                                       "-2",
                                                       "2147483647",
                                                       "2147483648",
                                                       "9223372036854775807",
                                                       "9223372036854775808",
                                                       "-9223372036854775809",
                                                       "1x",
                                                       "1=2",
                                                       "2=-1",
                                                       "-1=3",
                                                       "3=true",
                                                       "1=false",
                                                       "=",
                                                       "1=",
                                                       "true",
                                                       "false",
                                                       "A",
                                                       "\"a lock\"",
                                                       "\"\"",
                                                       "\"q\\\"\"",
                                                       "\"open",
                                                       "zw\xC3\xB6lf",
                                                       "\xFF",
                                                       "zavo::ElementOwnerManager",
                                                       "zavo::ElementVersionManager",
                                                       "zavo::IObject",
                                                       "#"};

/// Every word a generated command takes: three cache names, every kind's name (from the list
/// of kinds), then kOtherWords.
constexpr auto kWords = []
{
    std::array<std::string_view, 3 + zavo::kinds::kCount<zavo::kinds::Kinds> + kOtherWords.size()>
        words{"a", "b", "c"};
    std::size_t next = 3;
    zavo::kinds::ForEachType<zavo::kinds::Kinds>([&]<class Kind>(std::type_identity<Kind>)
                                                 { words.at(next++) = Kind::kKindName; });
    for (const std::string_view word : kOtherWords)
    {
        words.at(next++) = word;
    }
    return words;
}();

/// Returns the commands the input's bytes choose, one line each.
std::string GeneratedScript(zavo::fuzz::FuzzInput& input)
{
    std::string script;
    const auto pickName = [&input]() -> std::string_view
    {
        const auto modules = zavo::host::ModuleCommands();
        const auto caches = zavo::host::CacheCommands();
        const std::size_t choice = input.Byte() % (modules.size() + caches.size() + 2);
        if (choice < modules.size())
        {
            return modules[choice].name;
        }
        if (choice - modules.size() < caches.size())
        {
            return caches[choice - modules.size()].name;
        }
        return choice == modules.size() + caches.size() ? "echo" : "#";
    };
    while (!input.AtEnd())
    {
        script += pickName();
        for (std::size_t count = input.Count(4); count > 0; --count)
        {
            script += ' ';
            script += kWords[input.Byte() % kWords.size()];
        }
        script += '\n';
    }
    return script;
}

/// Counts the lines std::getline finds in `script`.
std::size_t LineCount(std::string_view script)
{
    const auto breaks = static_cast<std::size_t>(std::count(script.begin(), script.end(), '\n'));
    return breaks + (script.empty() || script.back() == '\n' ? 0 : 1);
}

struct Run
{
    ScriptEnd end;
    std::string out;
    std::string errors;
};

Run RunOnFreshModule(const std::string& script)
{
    zavo::ModuleTextRegistry::ClearTexts();
    InitializeAddin();
    const zavo::ICollaborationCacheComponent* component =
        zavo::ICollaborationCacheComponent::GetRegistered();
    ZAVO_FUZZ_CHECK(component != nullptr);
    std::ostringstream out;
    std::ostringstream errors;
    ScriptEnd end{};
    {
        const zavo::host::WarningPrinter warnings(out);
        zavo::host::ScriptInterpreter interpreter(*component, collaborationcache::MODULE_ID, out);
        std::istringstream lines(script);
        end = interpreter.RunScript(lines, "fuzz", errors);
    }
    UnInitializeAddin();
    zavo::ModuleTextRegistry::ClearTexts();
    return {end, out.str(), errors.str()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string script;
    if (size > 0 && data[0] == kGeneratedCommands)
    {
        zavo::fuzz::FuzzInput input(data + 1, size - 1);
        script = GeneratedScript(input);
    }
    else
    {
        script.assign(reinterpret_cast<const char*>(data), size);
    }

    const Run first = RunOnFreshModule(script);
    ZAVO_FUZZ_CHECK(first.end == ScriptEnd::kDone || first.end == ScriptEnd::kFaultyLine);
    if (first.end == ScriptEnd::kDone)
    {
        ZAVO_FUZZ_CHECK(first.errors.empty());
    }
    else
    {
        // One line, "fuzz:LINE: message", naming a line the script has.
        constexpr std::string_view kPrefix = "fuzz:";
        const std::string_view errors = first.errors;
        ZAVO_FUZZ_CHECK(errors.starts_with(kPrefix) && errors.ends_with('\n'));
        ZAVO_FUZZ_CHECK(errors.find('\n') == errors.size() - 1);
        std::size_t line = 0;
        std::size_t at = kPrefix.size();
        for (; at < errors.size() && errors[at] >= '0' && errors[at] <= '9'; ++at)
        {
            line = line * 10 + static_cast<std::size_t>(errors[at] - '0');
        }
        ZAVO_FUZZ_CHECK(errors.substr(at, 2) == ": ");
        ZAVO_FUZZ_CHECK(line >= 1 && line <= LineCount(script));
    }

    const Run second = RunOnFreshModule(script);
    ZAVO_FUZZ_CHECK(second.end == first.end);
    ZAVO_FUZZ_CHECK(second.out == first.out);
    ZAVO_FUZZ_CHECK(second.errors == first.errors);
    return 0;
}
