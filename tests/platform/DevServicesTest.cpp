// The developer-services stand-in: interned strings, the debug-message manager, wide text.
#include "StartGate.h"
#include "WarningExpectations.h"
#include "WarningSinks.h"

#include "zavo/DebugMessageMgr.h"
#include "zavo/UniqueString.h"
#include "zavo/WideText.h"

#include <gtest/gtest.h>

#include <thread>

namespace zavo
{
namespace
{

TEST(UniqueStringTest, OneObjectPerTextWhoseCharactersNeverMove)
{
    const UniqueString* first = UniqueString::Find(std::string("interned-text"), true);
    const char* characters = first->GetContent().c_str();
    for (int i = 0; i < 1000; ++i)
    {
        UniqueString::Find("filler-" + std::to_string(i), true);
    }
    const UniqueString* again = UniqueString::Find(std::string("interned-") + "text", true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetContent().c_str(), characters);
    EXPECT_NE(UniqueString::Find("interned-text2", true), first);
    EXPECT_EQ(UniqueString::Find("never-interned", false), nullptr);
}

TEST(UniqueStringTest, ConcurrentFirstFindsAgreeOnOneObject)
{
    constexpr int kThreads = 8;
    std::vector<const UniqueString*> seen(kThreads);
    testing::RunOnThreadsAtOnce(kThreads, [&seen](int thread)
                                { seen[thread] = UniqueString::Find("raced-text", true); });
    for (const UniqueString* interned : seen)
    {
        EXPECT_EQ(interned, seen.front());
    }
}

TEST(DebugMessageMgrTest, DeliversEveryArgumentToTheInstalledSink)
{
    testing::WarningCapture capture;
    const DebugMessageMgr* manager = DebugMessageMgr::GetDebugMessageMgr();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(DebugMessageMgr::GetDebugMessageMgr(), manager);
    manager->ShowDebugWarn("a.cpp", 12, "ns::F", L"m1", L"who", L"2021-07-08");
    manager->ShowDebugWarn("b.cpp", 3, "ns::G", L"m2", L"who", L"2021-07-08");
    EXPECT_EQ(capture.Warnings(),
              (std::vector<DebugWarning>{{"a.cpp", 12, "ns::F", L"m1", L"who", L"2021-07-08"},
                                         {"b.cpp", 3, "ns::G", L"m2", L"who", L"2021-07-08"}}));
}

TEST(DebugMessageMgrTest, WritesOneReadableLinePerWarningToStandardErrorByDefault)
{
    ::testing::internal::CaptureStderr();
    DebugMessageMgr::GetDebugMessageMgr()->ShowDebugWarn("src/x.cpp", 7, "zavo::X::Set",
                                                         L"elementId不合法", L"tag", L"2021-07-08");
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "warning: zavo::X::Set: elementId不合法 [src/x.cpp:7, tag, 2021-07-08]\n");
}

TEST(WideTextTest, ConvertsCharactersOfEveryPlaneBothWays)
{
    const std::wstring wide = L"a\u00e9\u4e0d\U0001F512z";
    const std::string utf8 = "a\xc3\xa9\xe4\xb8\x8d\xf0\x9f\x94\x92z";
    EXPECT_EQ(ToUtf8(wide), utf8);
    EXPECT_EQ(FromUtf8(utf8), wide);
    EXPECT_EQ(FromUtf8("\xff"), L"\uFFFD");
    EXPECT_EQ(FromUtf8("\xed\xa0\x80"), L"\uFFFD\uFFFD\uFFFD") << "encoded surrogates are invalid";
}

TEST(WideTextTest, EachSequenceLengthHoldsExactlyItsRangeOfCodePoints)
{
    struct Case
    {
        std::wstring wide;
        std::string utf8;
    };
    const Case cases[] = {
        {L"\u007f", "\x7f"},
        {L"\u0080", "\xc2\x80"},
        {L"\u07ff", "\xdf\xbf"},
        {L"\u0800", "\xe0\xa0\x80"},
        {L"\uffff", "\xef\xbf\xbf"},
        {L"\U00010000", "\xf0\x90\x80\x80"},
        {L"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ToUtf8(c.wide), c.utf8) << c.utf8;
        EXPECT_EQ(FromUtf8(c.utf8), c.wide) << c.utf8;
    }
}

// Every byte that starts no well-formed sequence becomes one U+FFFD, and decoding goes on
// with the next byte.
TEST(WideTextTest, MalformedUtf8BecomesOneReplacementPerByteNotDecoded)
{
    struct Case
    {
        const char* name;
        std::string utf8;
        std::wstring wide;
    };
    const Case cases[] = {
        {"lead byte, then no continuation", "\xc3\x41", L"\uFFFDA"},
        {"three-byte lead, then no continuation", "\xe4\x80\x41", L"\uFFFD\uFFFDA"},
        {"lone continuation", "\x80", L"\uFFFD"},
        {"cut off at the end", "\xf0\x9f\x94", L"\uFFFD\uFFFD\uFFFD"},
        {"overlong two bytes", "\xc0\x80", L"\uFFFD\uFFFD"},
        {"overlong U+007F", "\xc1\xbf", L"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xe0\x9f\xbf", L"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xf0\x8f\xbf\xbf", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"five-byte lead", "\xf8\x88\x80\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FromUtf8(c.utf8), c.wide) << c.name;
    }
}

TEST(WideTextTest, CodeUnitsThatAreNoCharacterBecomeOneReplacementEach)
{
    const std::string replacement = "\xef\xbf\xbd";
    const auto unit = [](unsigned value) { return static_cast<wchar_t>(value); };
    EXPECT_EQ(ToUtf8(std::wstring{unit(0xD800)}), replacement) << "lone high surrogate at the end";
    EXPECT_EQ(ToUtf8(std::wstring{unit(0xD800), L'a'}), replacement + "a") << "high, then no low";
    EXPECT_EQ(ToUtf8(std::wstring{unit(0xDC00), unit(0xD800)}), replacement + replacement)
        << "low before high";
    if constexpr (sizeof(wchar_t) == 4)
    {
        EXPECT_EQ(ToUtf8(std::wstring{unit(0x110000), L'a'}), replacement + "a");
        EXPECT_EQ(ToUtf8(std::wstring{unit(0xFFFFFFFF)}), replacement);
    }
}

} // namespace
} // namespace zavo
