// The sample host's script interpreter with each allocation of a script's run failing in
// turn: the run ends as out of memory, reported with the line that was running.
#include "FailurePoints.h"
#include "FixedOutputBuffer.h"

#include "CollaborationCache/AddinEntry.h"
#include "CollaborationCache/ModuleId.h"
#include "ScriptInterpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>

namespace zavo::testing
{
namespace
{

using zavo::host::ScriptEnd;
using zavo::host::ScriptInterpreter;

TEST(HostAllocationFailureTest, MemoryRunningOutInALineIsReportedWithThatLine)
{
    ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK();
    const std::string text = "create version v\n"
                             "set-batch v 1=1 2=2 3=3\n"
                             "get-batch v 1 2 3\n"
                             "copy v w\n";
    InitializeAddin();
    const auto* component = zavo::ICollaborationCacheComponent::GetRegistered();
    ASSERT_NE(component, nullptr);
    const WarningCounter warnings;
    bool completed = false;
    for (std::uint64_t failing = 1; failing <= 10000 && !completed; ++failing)
    {
        // Output into fixed buffers, whose writes allocate nothing.
        zavo::testing::FixedOutputBuffer<4096> outBuffer;
        zavo::testing::FixedOutputBuffer<256> errorBuffer;
        std::ostream out(&outBuffer);
        std::ostream errors(&errorBuffer);
        std::istringstream script(text);
        ScriptInterpreter interpreter(*component, collaborationcache::MODULE_ID, out);
        ScriptEnd end{};
        {
            AllocationWatch scope(failing);
            end = interpreter.RunScript(script, "t", errors);
            completed = !scope.Failed();
        }
        if (completed)
        {
            EXPECT_EQ(end, ScriptEnd::kDone) << errorBuffer.Text();
            break;
        }
        SCOPED_TRACE("allocation " + std::to_string(failing));
        EXPECT_EQ(end, ScriptEnd::kOutOfMemory);
        // A line's command is shown before it runs: the failing line is the last one shown,
        // or the next one when the failure came before its command was shown.
        const std::string shown = outBuffer.Text();
        const auto commandsShown = std::count(shown.begin(), shown.end(), '>');
        EXPECT_TRUE(
            errorBuffer.Text() == "t:" + std::to_string(commandsShown) + ": out of memory\n" ||
            errorBuffer.Text() == "t:" + std::to_string(commandsShown + 1) + ": out of memory\n")
            << errorBuffer.Text() << " after\n"
            << shown;
    }
    EXPECT_TRUE(completed);
    UnInitializeAddin();
}

} // namespace
} // namespace zavo::testing
