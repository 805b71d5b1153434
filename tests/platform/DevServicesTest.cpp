// The developer-services stand-in: interned strings, the debug-message manager, wide text.
#include "StartGate.h"
#include "WarningExpectations.h"
#include "WarningSinks.h"

#include "zavo/DebugMessageMgr.h"
#include "zavo/UniqueString.h"
#include "zavo/WideText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <pthread.h>
#endif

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

TEST(DebugMessageMgrTest, WarningsAreEqualWhenEveryFieldIsEqual)
{
    const DebugWarning warning{"a.cpp", 12, "ns::F", L"m", L"who", L"2021-07-08"};
    struct Case
    {
        const char* name;
        DebugWarning other;
    };
    const Case cases[] = {
        {"file", {"b.cpp", 12, "ns::F", L"m", L"who", L"2021-07-08"}},
        {"line", {"a.cpp", 13, "ns::F", L"m", L"who", L"2021-07-08"}},
        {"function", {"a.cpp", 12, "ns::G", L"m", L"who", L"2021-07-08"}},
        {"message", {"a.cpp", 12, "ns::F", L"n", L"who", L"2021-07-08"}},
        {"author", {"a.cpp", 12, "ns::F", L"m", L"whom", L"2021-07-08"}},
        {"date", {"a.cpp", 12, "ns::F", L"m", L"who", L"2021-07-09"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(warning == c.other) << c.name;
        EXPECT_TRUE(warning != c.other) << c.name;
    }
    const DebugWarning same{"a.cpp", 12, "ns::F", L"m", L"who", L"2021-07-08"};
    EXPECT_TRUE(warning == same);
    EXPECT_FALSE(warning != same);

    // Made over bytes that are not zero, so that only the member's own initialiser gives 0.
    alignas(DebugWarning) unsigned char storage[sizeof(DebugWarning)];
    std::memset(storage, 0xA5, sizeof storage);
    const auto* fresh = new (storage) DebugWarning;
    EXPECT_EQ(fresh->line, 0);
    EXPECT_TRUE(fresh->file.empty() && fresh->message.empty());
    fresh->~DebugWarning();
}

TEST(DebugMessageMgrTest, WritesOneReadableLinePerWarningToStandardErrorByDefault)
{
    ::testing::internal::CaptureStderr();
    DebugMessageMgr::GetDebugMessageMgr()->ShowDebugWarn("src/x.cpp", 7, "zavo::X::Set",
                                                         L"elementId不合法", L"tag", L"2021-07-08");
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "warning: zavo::X::Set: elementId不合法 [src/x.cpp:7, tag, 2021-07-08]\n");
}

void Report(const wchar_t* message)
{
    DebugMessageMgr::GetDebugMessageMgr()->ShowDebugWarn("t.cpp", 1, "t::F", message, L"who",
                                                         L"2021-07-08");
}

/// Takes its time over each warning, and counts the warnings it has begun and finished; the
/// count of finished ones is written last, after the wait.
class SlowSink final : public IDebugWarningSink
{
public:
    void OnDebugWarning(const DebugWarning& /*warning*/) override
    {
        m_begun.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_finished.fetch_add(1);
    }
    int Begun() const { return m_begun.load(); }
    int Finished() const { return m_finished.load(); }

private:
    std::atomic<int> m_begun{0};
    std::atomic<int> m_finished{0};
};

// The caller may destroy the sink it replaced at once: no thread is left inside it.
TEST(DebugMessageMgrTest, ReplacingASinkWaitsForTheOtherThreadsInsideIt)
{
    constexpr int kThreads = 3;
    const testing::WarningCapture outer;
    auto slow = std::make_unique<SlowSink>();
    IDebugWarningSink* const before = DebugMessageMgr::InstallSink(slow.get());
    std::vector<std::thread> reporting;
    reporting.reserve(kThreads);
    for (int thread = 0; thread < kThreads; ++thread)
    {
        reporting.emplace_back([] { Report(L"slow"); });
    }
    while (slow->Begun() < kThreads)
    {
        std::this_thread::yield();
    }
    EXPECT_EQ(DebugMessageMgr::InstallSink(before), slow.get());
    EXPECT_EQ(slow->Finished(), kThreads) << "a thread is still inside the replaced sink";
    slow.reset();
    for (std::thread& thread : reporting)
    {
        thread.join();
    }
    EXPECT_TRUE(outer.Warnings().empty());
}

/// Counts its warnings, and inside each one that it did not report itself (message
/// "first-hand") runs `action`, while other threads may be inside it too.
class ActingSink final : public IDebugWarningSink
{
public:
    explicit ActingSink(std::function<void()> action) : m_action(std::move(action)) {}
    void OnDebugWarning(const DebugWarning& warning) override
    {
        m_count.fetch_add(1);
        if (warning.message == L"first-hand")
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5)); // let the others in
            m_action();
        }
    }
    int Count() const { return m_count.load(); }

private:
    std::function<void()> m_action;
    std::atomic<int> m_count{0};
};

// From inside its callback a sink may warn (to itself), install another sink in its place
// or uninstall itself, on several threads at once: none of it waits for the others.
TEST(DebugMessageMgrTest, ASinkMayWarnAndReplaceOrUninstallItselfFromItsCallback)
{
    constexpr int kThreads = 4;
    testing::WarningCapture capture;
    struct Case
    {
        const char* name;
        std::function<void()> action;
        IDebugWarningSink* installedAfter; // null: the acting sink itself
    };
    const Case cases[] = {
        {"warns again", [] { Report(L"again"); }, nullptr},
        {"installs another, then warns",
         [&capture]
         {
             DebugMessageMgr::InstallSink(&capture);
             Report(L"again");
         },
         &capture},
    };
    for (const Case& c : cases)
    {
        capture.Reset();
        ActingSink acting(c.action);
        EXPECT_EQ(DebugMessageMgr::InstallSink(&acting), &capture) << c.name;
        testing::RunOnThreadsAtOnce(kThreads, [](int /*thread*/) { Report(L"first-hand"); });
        IDebugWarningSink* const installed = DebugMessageMgr::InstallSink(&capture);
        EXPECT_EQ(installed, c.installedAfter != nullptr ? c.installedAfter : &acting) << c.name;
        // Every warning reached one sink: each first-hand one, and one more for each that
        // the acting sink received, which it reported again.
        const int firstHandToActing =
            c.installedAfter == nullptr ? acting.Count() / 2 : acting.Count();
        EXPECT_EQ(acting.Count() + static_cast<int>(capture.Warnings().size()),
                  kThreads + firstHandToActing)
            << c.name;
        EXPECT_GE(firstHandToActing, 1) << c.name;
    }

    ActingSink uninstalling([] { DebugMessageMgr::InstallSink(nullptr); });
    DebugMessageMgr::InstallSink(&uninstalling);
    ::testing::internal::CaptureStderr();
    testing::RunOnThreadsAtOnce(kThreads, [](int /*thread*/) { Report(L"first-hand"); });
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(DebugMessageMgr::InstallSink(&capture), nullptr) << "uninstalled";
    const auto lines = static_cast<int>(std::count(written.begin(), written.end(), '\n'));
    EXPECT_EQ(uninstalling.Count() + lines, kThreads);
    EXPECT_GE(uninstalling.Count(), 1);
}

/// Waits until `done()` or `seconds` have passed; answers `done()`. The bound only keeps a
/// faulty wait from hanging the test: a test fails on what happened first, never on a time.
template <class Done> bool WaitUntil(Done done, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// A sink that replaces itself from its callback while another thread is inside it too:
// the replacement returns at once, though the other call is still under way, which leaves
// only once the replacement has returned.
TEST(DebugMessageMgrTest, ASinkReplacingItselfWhileAnotherThreadIsInsideItDoesNotWait)
{
    testing::WarningCapture capture;
    class BothInside final : public IDebugWarningSink
    {
    public:
        explicit BothInside(IDebugWarningSink& next) : m_next(next) {}
        void OnDebugWarning(const DebugWarning& warning) override
        {
            m_inside.fetch_add(1);
            WaitUntil([this] { return m_inside.load() == 2; }, 10);
            if (warning.message == L"replaces")
            {
                DebugMessageMgr::InstallSink(&m_next);
                m_replaced.store(true);
            }
            else
            {
                m_stayedUntilReplaced = WaitUntil([this] { return m_replaced.load(); }, 10);
            }
        }
        bool StayedUntilReplaced() const { return m_stayedUntilReplaced; }

    private:
        IDebugWarningSink& m_next;
        std::atomic<int> m_inside{0};
        std::atomic<bool> m_replaced{false};
        bool m_stayedUntilReplaced = false;
    };
    BothInside sink(capture);
    EXPECT_EQ(DebugMessageMgr::InstallSink(&sink), &capture);
    std::thread replacing([] { Report(L"replaces"); });
    std::thread staying([] { Report(L"stays"); });
    replacing.join();
    staying.join();
    EXPECT_TRUE(sink.StayedUntilReplaced()) << "the replacement waited for the other call";
    EXPECT_EQ(DebugMessageMgr::InstallSink(&capture), &capture);
}

// Another thread keeps putting the replaced sink back while warnings keep flowing into it:
// the replacement waits only for the calls under way when it began.
TEST(DebugMessageMgrTest, AReplacementDoesNotWaitForCallsThatEnterTheSinkAfterIt)
{
    testing::WarningCapture capture;
    class Busy final : public IDebugWarningSink
    {
    public:
        void OnDebugWarning(const DebugWarning& /*warning*/) override
        {
            m_calls.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        int Calls() const { return m_calls.load(); }

    private:
        std::atomic<int> m_calls{0};
    };
    Busy busy;
    std::atomic<bool> stop{false};
    std::vector<std::thread> others;
    constexpr int kWarners = 4;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto running = [&stop, deadline]
    { return !stop.load() && std::chrono::steady_clock::now() < deadline; };
    DebugMessageMgr::InstallSink(&busy);
    others.reserve(kWarners + 1);
    for (int warner = 0; warner < kWarners; ++warner)
    {
        others.emplace_back(
            [&running]
            {
                while (running())
                {
                    Report(L"flowing");
                }
            });
    }
    others.emplace_back(
        [&running, &busy]
        {
            while (running())
            {
                DebugMessageMgr::InstallSink(&busy);
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
    WaitUntil([&busy] { return busy.Calls() >= kWarners; }, 10);
    DebugMessageMgr::InstallSink(&capture);
    const bool returnedWhileFlowing = running();
    stop.store(true);
    for (std::thread& other : others)
    {
        other.join();
    }
    DebugMessageMgr::InstallSink(&capture);
    EXPECT_TRUE(returnedWhileFlowing) << "the replacement returned only once the warnings stopped";
}

#if !defined(_WIN32)
// A thread cancelled while it waits in InstallSink: the wait ends as it would have, and the
// cancellation takes effect at the thread's next cancellation point after it.
TEST(DebugMessageMgrTest, AThreadCancelledInTheSinkWaitIsCancelledAfterTheWait)
{
    testing::WarningCapture capture;
    struct Shared
    {
        std::atomic<bool> entered{false};
        std::atomic<bool> aboutToInstall{false};
        std::atomic<bool> left{false};
        std::atomic<bool> returned{false};
        bool leftBeforeReturn = false;
        IDebugWarningSink* next = nullptr;
    };
    class Holding final : public IDebugWarningSink
    {
    public:
        explicit Holding(Shared& shared) : m_shared(shared) {}
        void OnDebugWarning(const DebugWarning& /*warning*/) override
        {
            m_shared.entered.store(true);
            WaitUntil([this] { return m_shared.aboutToInstall.load(); }, 10);
            // Time for the installing thread to get into its wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            m_shared.left.store(true);
        }

    private:
        Shared& m_shared;
    };
    Shared shared;
    shared.next = &capture;
    Holding holding(shared);
    DebugMessageMgr::InstallSink(&holding);
    std::thread inside([] { Report(L"held"); });
    WaitUntil([&shared] { return shared.entered.load(); }, 10);

    pthread_t installing{};
    auto body = [](void* argument) -> void*
    {
        auto& state = *static_cast<Shared*>(argument);
        state.aboutToInstall.store(true);
        DebugMessageMgr::InstallSink(state.next);
        state.leftBeforeReturn = state.left.load();
        state.returned.store(true);
        pthread_testcancel();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&installing, nullptr, body, &shared), 0);
    EXPECT_EQ(pthread_cancel(installing), 0);
    void* result = nullptr;
    EXPECT_EQ(pthread_join(installing, &result), 0);
    inside.join();
    EXPECT_EQ(result, PTHREAD_CANCELED);
    EXPECT_TRUE(shared.returned.load());
    EXPECT_TRUE(shared.leftBeforeReturn) << "the replacement did not wait";
}
#endif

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
        {L"\ud7ff", "\xed\x9f\xbf"}, // below the surrogates
        {L"\ue000", "\xee\x80\x80"}, // above them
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

// A surrogate pair is one character in a 2-byte wide string (UTF-16) and two units that are
// no character in a 4-byte one (UTF-32).
TEST(WideTextTest, CodeUnitsThatAreNoCharacterBecomeOneReplacementEach)
{
    const std::string replacement = "\xef\xbf\xbd";
    constexpr bool kUtf16 = sizeof(wchar_t) == 2;
    const auto unit = [](unsigned value) { return static_cast<wchar_t>(value); };
    struct Case
    {
        const char* name;
        std::wstring wide;
        std::string utf8;
    };
    std::vector<Case> cases = {
        {"lone high surrogate at the end", {unit(0xD800)}, replacement},
        {"lone high surrogate, the last, at the end", {unit(0xDBFF)}, replacement},
        {"high, then no low", {unit(0xD800), L'a'}, replacement + "a"},
        {"the last high, then no low", {unit(0xDBFF), L'a'}, replacement + "a"},
        {"low before high", {unit(0xDC00), unit(0xD800)}, replacement + replacement},
        {"the first low where a high may stand, then a low",
         {unit(0xDC00), unit(0xDC00)},
         replacement + replacement},
        {"lone low, the last", {unit(0xDFFF), L'a'}, replacement + "a"},
        {"the first pair",
         {unit(0xD800), unit(0xDC00)},
         kUtf16 ? "\xf0\x90\x80\x80" : replacement + replacement},
        {"the last pair",
         {unit(0xDBFF), unit(0xDFFF)},
         kUtf16 ? "\xf4\x8f\xbf\xbf" : replacement + replacement},
    };
    if constexpr (!kUtf16)
    {
        cases.push_back({"above U+10FFFF", {unit(0x110000), L'a'}, replacement + "a"});
        cases.push_back({"the largest unit", {unit(0xFFFFFFFF)}, replacement});
    }
    for (const Case& c : cases)
    {
        EXPECT_EQ(ToUtf8(c.wide), c.utf8) << c.name;
    }
}

} // namespace
} // namespace zavo
