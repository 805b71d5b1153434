// The developer-services stand-in: interned strings, the debug-message manager, wide text.
#include "StartGate.h"
#include "WarningCapture.h"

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
    // Enough insertions to make the table rehash, which would expose an object or characters that
    // moved with it.
    for (int i = 0; i < 1000; ++i)
    {
        UniqueString::Find("filler-" + std::to_string(i), true);
    }
    // Joined at run time, so the match has to come from the content and not from a literal's
    // address.
    const UniqueString* again = UniqueString::Find(std::string("interned-") + "text", true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetContent().c_str(), characters);
    // Sharing a prefix with an interned text is not enough to match it.
    EXPECT_NE(UniqueString::Find("interned-text2", true), first);
    EXPECT_EQ(UniqueString::Find("never-interned", false), nullptr);
}

TEST(UniqueStringTest, ConcurrentFirstFindsAgreeOnOneObject)
{
    constexpr int kThreads = 8;
    std::vector<const UniqueString*> seen(kThreads);
    // The first thread to take the table's lock creates the object and the others find it. Each
    // thread writes only its own element of the vector, so the results need no lock.
    testing::RunOnThreadsAtOnce(kThreads, [&seen](int thread)
                                { seen[thread] = UniqueString::Find("raced-text", true); });
    for (const UniqueString* interned : seen)
    {
        EXPECT_EQ(interned, seen.front());
    }
}

TEST(DebugMessageMgrTest, DeliversEveryArgumentToTheInstalledSink)
{
    // Has to exist before the warnings are shown, because with no sink installed they go to
    // standard error.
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
    // No capture is made here, so the warning takes the path without a sink.
    DebugMessageMgr::GetDebugMessageMgr()->ShowDebugWarn("src/x.cpp", 7, "zavo::X::Set",
                                                         L"elementId不合法", L"tag", L"2021-07-08");
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "warning: zavo::X::Set: elementId不合法 [src/x.cpp:7, tag, 2021-07-08]\n");
}

TEST(WideTextTest, ConvertsCharactersOfEveryPlaneBothWays)
{
    // One character for each UTF-8 length from one to four bytes; the last of them is a surrogate
    // pair where wchar_t has two bytes.
    const std::wstring wide = L"a\u00e9\u4e0d\U0001F512z";
    const std::string utf8 = "a\xc3\xa9\xe4\xb8\x8d\xf0\x9f\x94\x92z";
    EXPECT_EQ(ToUtf8(wide), utf8);
    EXPECT_EQ(FromUtf8(utf8), wide);
    EXPECT_EQ(FromUtf8("\xff"), L"\uFFFD");
    // One replacement per byte: ED fails with A0 after it, then A0 and 80 are continuation bytes
    // with nothing to continue.
    EXPECT_EQ(FromUtf8("\xed\xa0\x80"), L"\uFFFD\uFFFD\uFFFD") << "encoded surrogates are invalid";
}

} // namespace
} // namespace zavo
