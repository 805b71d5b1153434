// The host's script interpreter on the component in this process, where a test can reach
// what a host cannot: texts in the module's registry, and every allocation.
#include "ScriptInterpreter.h"
#include "AllocationHook.h"
#include "CollaborationCache/AddinEntry.h"
#include "CollaborationCache/ModuleId.h"
#include "CollaborationCache/internal/ModuleTextRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace zavo::host
{
namespace
{

/// Output into a fixed array, taking no memory from the heap.
template <std::size_t kSize> class FixedBuffer : public std::streambuf
{
public:
    FixedBuffer() { setp(m_characters.data(), m_characters.data() + m_characters.size()); }
    std::string Text() const { return {pbase(), pptr()}; }

private:
    std::array<char, kSize> m_characters{};
};

class ScriptInterpreterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeAddin();
        component = zavo::ICollaborationCacheComponent::GetRegistered();
        ASSERT_NE(component, nullptr);
    }
    void TearDown() override
    {
        UnInitializeAddin();
        zavo::ModuleTextRegistry::ClearTexts();
    }

    const zavo::ICollaborationCacheComponent* component = nullptr;
    std::ostringstream out;
};

TEST_F(ScriptInterpreterTest, TextPrintsTheRegisteredTextQuotedAndEscaped)
{
    zavo::ModuleTextRegistry::SetText(5, L"zwölf \"x\" \\", false);
    zavo::ModuleTextRegistry::SetText(-6, L"", false);
    ScriptInterpreter interpreter(*component, collaborationcache::MODULE_ID, out);
    interpreter.RunLine("text 5");
    interpreter.RunLine("text -6");
    interpreter.RunLine("text 7");
    EXPECT_EQ(out.str(), "> text 5\n\"zwölf \\\"x\\\" \\\\\"\n> text -6\n\"\"\n> text 7\nnull\n");
}

TEST_F(ScriptInterpreterTest, EveryCacheIsDestroyedWhenAScriptStopsAtAFault)
{
    std::istringstream script("create owner a\n"
                              "create occupant b\n"
                              "create version c\n"
                              "create edit-privilege d\n"
                              "set-batch a 1=2 3=4\n"
                              "lock d A 1 2\n"
                              "set a 1\n");
    // Fixed buffers, so that the output takes no memory within the probe's count.
    FixedBuffer<4096> outBuffer;
    FixedBuffer<256> errorBuffer;
    std::ostream fixedOut(&outBuffer);
    std::ostream fixedErrors(&errorBuffer);
    zavo::testing::AllocationWatch probe;
    {
        ScriptInterpreter interpreter(*component, collaborationcache::MODULE_ID, fixedOut);
        EXPECT_EQ(interpreter.RunScript(script, "faulty", fixedErrors), 1);
        EXPECT_NE(probe.OutstandingCount(), 0) << "the caches are still held";
    }
    EXPECT_EQ(probe.OutstandingCount(), 0);
    EXPECT_EQ(errorBuffer.Text(),
              "faulty:7: set: missing argument VALUE (usage: set NAME ELEMENT VALUE)\n");
}

} // namespace
} // namespace zavo::host
