// The host's script interpreter on the component in this process, where a test can reach
// what a host cannot: texts in the module's registry, and every allocation.
#include "ScriptInterpreter.h"
#include "AllocationHook.h"
#include "CacheKindList.h"
#include "CollaborationCache/AddinEntry.h"
#include "CollaborationCache/ModuleId.h"
#include "CollaborationCache/internal/ModuleTextRegistry.h"
#include "FailurePoints.h"
#include "FixedOutputBuffer.h"
#include "ScriptError.h"

#include <gtest/gtest.h>

#include <ios>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <type_traits>

namespace zavo::host
{
namespace
{

// Runs scripts through `ScriptInterpreter` against the component registered in this process and
// checks three things: how the run ended, what it printed and which fault it reported. The fixture
// starts the add-in and fetches the component before each test, and `Run` gives each script a new
// interpreter. Tests that need a failing or endless input, or an output of fixed size, build the
// stream and the interpreter themselves. The memory tests start an allocation watch only after
// their own strings and buffers exist, so that the counts are the interpreter's.
template <std::size_t kSize> using FixedBuffer = zavo::testing::FixedOutputBuffer<kSize>;

/// Input that gives `text`, then fails as a failing disk read does.
class FailingReadBuffer : public std::streambuf
{
public:
    explicit FailingReadBuffer(std::string text) : m_text(std::move(text))
    {
        // The get area points into the member, since the parameter has been moved from by now.
        // `underflow` is therefore reached only once the whole text has been read.
        setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
    }

protected:
    // An `std::istream` catches what its buffer throws and sets badbit, so the reader sees a
    // failed read and not a plain end of input.
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string m_text;
};

/// Input that never ends: `byte`, again and again, as /dev/zero gives. Fails as a read error
/// does after `limit` bytes, so that a reader that never stops is seen, not waited for.
class EndlessInputBuffer : public std::streambuf
{
public:
    EndlessInputBuffer(char byte, std::size_t limit) : m_block(4096, byte), m_left(limit) {}

protected:
    int_type underflow() override
    {
        // Only whole blocks are handed out. A limit of 64 lines of 65536 bytes is 4194304 bytes,
        // which is 1024 refills of 4096 before the throw.
        if (m_left < m_block.size())
        {
            throw std::ios_base::failure("read past the limit");
        }
        m_left -= m_block.size();
        setg(m_block.data(), m_block.data(), m_block.data() + m_block.size());
        // The conversion keeps a byte such as 0xFF from being taken for the end-of-file value, as
        // a plain cast of a negative char could be.
        return traits_type::to_int_type(m_block.front());
    }

private:
    std::string m_block;
    std::size_t m_left;
};

/// What one run of a script gave.
struct ScriptRun
{
    ScriptEnd end;
    std::string out;
    std::string errors;
};

class ScriptInterpreterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeAddin();
        component = zavo::ICollaborationCacheComponent::GetRegistered();
        // A fatal failure in `SetUp` keeps the test body from running, so the tests can
        // dereference `component` without a test of their own.
        ASSERT_NE(component, nullptr);
    }
    void TearDown() override
    {
        UnInitializeAddin();
        // The registry is reached through static calls and outlives the fixture; texts left in it
        // would be seen by the next test in the same process.
        zavo::ModuleTextRegistry::ClearTexts();
    }

    // Caches do not carry over from one call to the next, so a second script may create `a` again.
    // The output does: `out` belongs to the fixture, and a test that compares the output of a
    // later run empties it first.
    ScriptRun Run(const std::string& text)
    {
        std::istringstream script(text);
        std::ostringstream errors;
        ScriptInterpreter interpreter(*component, collaborationcache::MODULE_ID, out);
        const ScriptEnd end = interpreter.RunScript(script, "t", errors);
        return {end, out.str(), errors.str()};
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
    // Number -6 holds an empty text and prints as two quotes, while 7 was never set and prints as
    // null.
    EXPECT_EQ(out.str(), "> text 5\n\"zwölf \\\"x\\\" \\\\\"\n> text -6\n\"\"\n> text 7\nnull\n");
}

TEST_F(ScriptInterpreterTest, EveryCacheIsDestroyedWhenAScriptStopsAtAFault)
{
    ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK();
    // A cache of every kind of the list of kinds, c0, c1, ..., each given an entry (and a lock
    // group where its kind has them); then a faulty line.
    std::string text;
    int lines = 0;
    kinds::ForEachType<kinds::Kinds>(
        [&]<class Kind>(std::type_identity<Kind>)
        {
            // Appended, not "c" + to_string(...): mingw g++ 12 at -O2 warns of an overlapping
            // copy in that operator+ (-Wrestrict), a false positive that -Werror makes fatal.
            std::string name(1, 'c');
            // Each kind adds exactly three lines, so the count gives the index: 0 / 3 names c0, 3
            // / 3 names c1.
            name += std::to_string(lines / 3);
            text += "create " + std::string(Kind::kKindName) + " " + name + "\n";
            text +=
                "set " + name + " 1 " +
                (std::is_same_v<kinds::CacheValue<typename Kind::Interface>, bool> ? "true" : "2") +
                "\n";
            // The comment line stands in for the missing lock command. Without it a kind would add
            // two lines, and both the names and the expected line number would be off.
            text += kinds::CacheDescription<typename Kind::Interface>::kLockGroups
                        ? "lock " + name + " A 1 2\n"
                        : "# no lock groups\n";
            lines += 3;
        });
    text += "set c0 1\n";
    std::istringstream script(text);
    // Fixed buffers, so that the output takes no memory within the probe's count.
    FixedBuffer<4096> outBuffer;
    FixedBuffer<256> errorBuffer;
    std::ostream fixedOut(&outBuffer);
    std::ostream fixedErrors(&errorBuffer);
    zavo::testing::AllocationWatch probe;
    {
        // The inner scope ends the interpreter's life before the second count. The count inside it
        // shows that there was something to release, without which the final zero would prove
        // nothing.
        ScriptInterpreter interpreter(*component, collaborationcache::MODULE_ID, fixedOut);
        EXPECT_EQ(interpreter.RunScript(script, "faulty", fixedErrors), ScriptEnd::kFaultyLine);
        EXPECT_NE(probe.OutstandingCount(), 0) << "the caches are still held";
    }
    EXPECT_EQ(probe.OutstandingCount(), 0);
    EXPECT_EQ(errorBuffer.Text(), "faulty:" + std::to_string(lines + 1) +
                                      ": set: missing argument VALUE (usage: set NAME ELEMENT "
                                      "VALUE)\n");
}

TEST_F(ScriptInterpreterTest, AFaultMessageIsShownWholePastANulByte)
{
    using namespace std::string_literals;
    // The `s` suffix keeps the length of the literal; as a plain C string the script would end at
    // the NUL.
    const ScriptRun run = Run("create owner a\nset a 1 2\0x\n"s);
    EXPECT_EQ(run.end, ScriptEnd::kFaultyLine);
    EXPECT_EQ(run.errors, "t:2: set: malformed number '2\0x' for OWNER\n"s);
}

TEST_F(ScriptInterpreterTest, ALineThatIsNotUtf8IsAFaultOfThatLine)
{
    // Each would otherwise reach the module as U+FFFD, and distinct lock ids would merge.
    for (const char* malformed : {"\xFF", "\x80", "a\xC3", "\xC3\x28", "\xC0\x80", "\xE2\x82",
                                  "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF0\x9F\x94"})
    {
        // The inputs cover a byte that UTF-8 never uses, a lone continuation byte, sequences cut
        // short, an overlong NUL (C0 80), a surrogate (ED A0 80) and a value just past U+10FFFF
        // (F4 90 80 80).
        SCOPED_TRACE(::testing::PrintToString(malformed));
        out.str("");
        const ScriptRun run =
            Run(std::string("create edit-privilege d\nlock d ") + malformed + " 1\nlock d ok 2\n");
        EXPECT_EQ(run.end, ScriptEnd::kFaultyLine);
        EXPECT_EQ(run.errors, "t:2: the line is not valid UTF-8 text\n");
        // The faulty line is not even echoed, so it is refused before any of it runs, and the
        // valid line after it is not reached.
        EXPECT_EQ(run.out, "> create edit-privilege d\ncreated edit-privilege cache d\n");
    }
    // Comments are held to the same rule, though nothing in them is run.
    EXPECT_EQ(Run("# \xFE\n").errors, "t:1: the line is not valid UTF-8 text\n");
}

TEST_F(ScriptInterpreterTest, WellFormedUtf8OfEverySequenceLengthRuns)
{
    // The id joins the edges of the ranges: U+0080, U+0800 and U+10000 are the first characters of
    // two, three and four bytes, and U+10FFFF is the last of all.
    const ScriptRun run =
        Run("create edit-privilege d\n"
            "lock d \"\xC2\x80 \xE0\xA0\x80 \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF\" 1\n"
            "locked d \"\xC2\x80 \xE0\xA0\x80 \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF\"\n");
    EXPECT_EQ(run.end, ScriptEnd::kDone) << run.errors;
    EXPECT_NE(run.out.find("[1]"), std::string::npos) << run.out;
}

TEST_F(ScriptInterpreterTest, AByteOrderMarkIsSkippedBeforeTheFirstLineOnly)
{
    // The literal is split because the `c` of `create` is a hex digit and would be read as part of
    // the `\xBF` escape.
    const ScriptRun first = Run("\xEF\xBB\xBF"
                                "create owner a\n");
    EXPECT_EQ(first.end, ScriptEnd::kDone) << first.errors;
    EXPECT_EQ(first.out, "> create owner a\ncreated owner cache a\n");

    out.str("");
    const ScriptRun second = Run("create owner a\n\xEF\xBB\xBF"
                                 "create owner b\n");
    EXPECT_EQ(second.end, ScriptEnd::kFaultyLine);
    EXPECT_EQ(second.errors, "t:2: unknown command '\xEF\xBB\xBF"
                             "create' (--help lists the commands)\n");
}

TEST_F(ScriptInterpreterTest, LineNumbersPastTwoToThe31AreCountedOn)
{
    std::istringstream script("# the line before\nset\n");
    std::ostringstream errors;
    ScriptInterpreter interpreter(*component, collaborationcache::MODULE_ID, out);
    EXPECT_EQ(interpreter.RunScript(script, "t", errors, 2147483647), ScriptEnd::kFaultyLine);
    EXPECT_EQ(errors.str(),
              "t:2147483648: set: missing argument NAME (usage: set NAME ELEMENT VALUE)\n");
}

TEST_F(ScriptInterpreterTest, ALineLongerThanTheLimitIsAFaultOfThatLine)
{
    constexpr std::size_t kLimit = ScriptInterpreter::kMaxLineLength;
    // "echo " takes five bytes, so this line is exactly as long as the limit.
    const std::string longest = "echo " + std::string(kLimit - 5, 'x');
    // A trailing carriage return does not count towards the length, while one more `x` does. The
    // comment case has 2 + limit - 1 bytes, one too many, so comments get no exemption.
    const struct
    {
        std::string line;
        ScriptEnd end;
    } cases[] = {
        {longest, ScriptEnd::kDone},
        {longest + "\r", ScriptEnd::kDone},
        {longest + "x", ScriptEnd::kFaultyLine},
        {"# " + std::string(kLimit - 1, ' '), ScriptEnd::kFaultyLine},
        {std::string(10 * kLimit, '\0'), ScriptEnd::kFaultyLine},
    };
    for (const auto& [line, end] : cases)
    {
        SCOPED_TRACE(line.size());
        out.str("");
        const ScriptRun run = Run("echo first\n" + line + "\necho not run\n");
        EXPECT_EQ(run.end, end);
        // Compared whole, printed in part: a failure shows at most the start of a line.
        const auto start = [](const std::string& text) { return text.substr(0, 100); };
        if (end == ScriptEnd::kDone)
        {
            // The `\r` case must give this same text, so the carriage return is not printed
            // either.
            EXPECT_TRUE(run.out == "first\n" + longest.substr(5) + "\nnot run\n") << start(run.out);
            EXPECT_EQ(start(run.errors), "");
        }
        else
        {
            EXPECT_EQ(start(run.out), "first\n");
            EXPECT_EQ(start(run.errors), "t:2: the line is longer than 65536 bytes\n");
        }
    }
}

TEST_F(ScriptInterpreterTest, EndlessInputStopsAtTheFirstLineOverTheLimit)
{
    for (const char byte : {'\0', 'x', '#'})
    {
        SCOPED_TRACE(static_cast<int>(byte));
        // The limit leaves room for 64 full lines. A reader that ran on would meet the throw and
        // end in a read fault, not in the faulty line expected below.
        EndlessInputBuffer buffer(byte, 64 * ScriptInterpreter::kMaxLineLength);
        std::istream script(&buffer);
        std::ostringstream errors;
        ScriptInterpreter interpreter(*component, collaborationcache::MODULE_ID, out);
        EXPECT_EQ(interpreter.RunScript(script, "t", errors), ScriptEnd::kFaultyLine);
        EXPECT_EQ(errors.str().substr(0, 100), "t:1: the line is longer than 65536 bytes\n");
    }
}

TEST_F(ScriptInterpreterTest, ACommentLineCostsNoCopyOfItself)
{
    ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK();
    const std::string comment = "# " + std::string(ScriptInterpreter::kMaxLineLength - 2, 'c');
    std::istringstream script(comment + "\n" + comment + "\n");
    FixedBuffer<64> outBuffer;
    std::ostream fixedOut(&outBuffer);
    std::ostringstream errors;
    ScriptInterpreter interpreter(*component, collaborationcache::MODULE_ID, fixedOut);
    // Started after the script stream has taken its copy of the text, which would otherwise swamp
    // the count.
    zavo::testing::AllocationWatch probe;
    EXPECT_EQ(interpreter.RunScript(script, "t", errors), ScriptEnd::kDone);
    // One buffer of a line's longest length, read into and nothing else of that size.
    EXPECT_LT(probe.Stop().requestedBytes,
              static_cast<std::int64_t>(ScriptInterpreter::kMaxLineLength + 1024));
}

TEST(ScriptErrorTest, HoldsItsMessageOnceAndIsCopiedWithoutAllocating)
{
    ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK();
    const std::string message(std::size_t{64} * 1024, 'm');
    zavo::testing::AllocationWatch probe;
    const ScriptError error(message);
    // Read before the copy is made, so that an equal total afterwards means the copy asked for
    // nothing.
    const std::int64_t made = probe.Tally().requestedBytes;
    const ScriptError copy = error; // NOLINT(performance-unnecessary-copy-initialization)
    const zavo::testing::AllocationTally& tally = probe.Stop();
    // Holding the message twice, say once for `what()` and once for `Message()`, would take at
    // least 131072 bytes against a bound of 66560.
    EXPECT_LT(made, static_cast<std::int64_t>(message.size() + 1024));
    EXPECT_EQ(tally.requestedBytes, made) << "a copy allocates nothing";
    EXPECT_EQ(copy.Message(), message);
    EXPECT_STREQ(copy.what(), message.c_str());
}

TEST_F(ScriptInterpreterTest, AReadErrorEndsTheRunAsOne)
{
    FailingReadBuffer buffer("create owner a\n");
    std::istream script(&buffer);
    std::ostringstream errors;
    ScriptInterpreter interpreter(*component, collaborationcache::MODULE_ID, out);
    EXPECT_EQ(interpreter.RunScript(script, "t", errors), ScriptEnd::kReadFault);
    // The line read before the failure has run in full; the failure itself shows in the returned
    // end, with no message in `errors`.
    EXPECT_EQ(out.str(), "> create owner a\ncreated owner cache a\n");
    EXPECT_EQ(errors.str(), "");
}

TEST_F(ScriptInterpreterTest, AWriteErrorStopsTheRunAfterItsLine)
{
    // The second line would be a faulty line, had the run gone on.
    std::istringstream script("create owner a\ncreate owner a\n");
    // The echo "> create owner a" alone is 16 characters, so the output fails during the first
    // line.
    FixedBuffer<8> outBuffer;
    std::ostream fixedOut(&outBuffer);
    std::ostringstream errors;
    ScriptInterpreter interpreter(*component, collaborationcache::MODULE_ID, fixedOut);
    EXPECT_EQ(interpreter.RunScript(script, "t", errors), ScriptEnd::kWriteFault);
    EXPECT_EQ(errors.str(), "");
}

} // namespace
} // namespace zavo::host
