// The developer-services stand-in's debug-message manager: delivery, the standard-error sink,
// and the wait of a replacement for the calls under way in the sink it replaced.
#include "StartGate.h"
#include "WarningSinks.h"

#include "zavo/DebugMessageMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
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
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zavo
{
namespace
{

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

/// A sink whose calls may stay inside until let go: while holding() is true, each call
/// stays until let go or 2 seconds have passed, and counts the calls that had to be let go by
/// the time limit. A warning "stays a while" stays 20 ms, held or not. Counts every call.
class HoldingSink final : public testing::ScopedWarningSink
{
public:
    explicit HoldingSink(std::function<bool()> holding) : m_holding(std::move(holding)) {}
    void OnDebugWarning(const DebugWarning& warning) override
    {
        m_calls.fetch_add(1);
        if (warning.message == L"stays a while")
        {
            m_staying.store(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return;
        }
        if (!m_holding())
        {
            return;
        }
        m_held.fetch_add(1);
        if (!WaitUntil([this] { return m_letGo.load(); }, 2))
        {
            m_timedOut.fetch_add(1);
        }
    }
    void LetGo() { m_letGo.store(true); }
    int Held() const { return m_held.load(); }
    int TimedOut() const { return m_timedOut.load(); }
    bool Staying() const { return m_staying.load(); }
    int Calls() const { return m_calls.load(); }

private:
    std::function<bool()> m_holding;
    std::atomic<int> m_calls{0};
    std::atomic<bool> m_staying{false};
    std::atomic<bool> m_letGo{false};
    std::atomic<int> m_held{0};
    std::atomic<int> m_timedOut{0};
};

/// Sets its flag at every warning.
class MarkingSink final : public IDebugWarningSink
{
public:
    explicit MarkingSink(std::atomic<bool>& reached) : m_reached(reached) {}
    void OnDebugWarning(const DebugWarning& /*warning*/) override { m_reached.store(true); }

private:
    std::atomic<bool>& m_reached;
};

// A sink installed again over itself is not replaced: the call inside it is not waited for.
TEST(DebugMessageMgrTest, InstallingTheInstalledSinkAgainWaitsForNone)
{
    HoldingSink holding([] { return true; });
    std::thread inside([] { Report(L"held"); });
    WaitUntil([&holding] { return holding.Held() == 1; }, 10);
    EXPECT_EQ(DebugMessageMgr::InstallSink(&holding), &holding);
    holding.LetGo();
    inside.join();
    EXPECT_EQ(holding.TimedOut(), 0) << "installing the sink again waited for the call inside it";
}

// A warning to the standard-error sink while a replacement waits for a call in the replaced
// sink leaves that call waited for.
TEST(DebugMessageMgrTest, AWarningToStandardErrorDuringAReplacementLeavesItWaiting)
{
    std::atomic<bool> first{true};
    HoldingSink holding([&first] { return first.exchange(false); });
    std::thread inside([] { Report(L"held"); });
    WaitUntil([&holding] { return holding.Held() == 1; }, 10);
    std::atomic<bool> returned{false};
    std::thread replacing(
        [&returned]
        {
            DebugMessageMgr::InstallSink(nullptr);
            returned.store(true);
        });
    // Until a warning reaches the standard-error sink: the replacement has exchanged the sinks.
    ::testing::internal::CaptureStderr();
    WaitUntil(
        [&holding]
        {
            const int calls = holding.Calls();
            Report(L"to standard error");
            return holding.Calls() == calls;
        },
        10);
    const std::string written = ::testing::internal::GetCapturedStderr();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool returnedWhileInside = returned.load();
    holding.LetGo();
    inside.join();
    replacing.join();
    EXPECT_FALSE(written.empty());
    EXPECT_FALSE(returnedWhileInside)
        << "the replacement returned while a call was inside the sink it replaced";
}

// R replaces S; another thread puts S back and a call enters it while R may still be waiting:
// R does not wait for that call, whatever the order of R's steps and the others'. Every other
// round a call stays in S a while from before the exchange, so that R surely waits and the call
// after the put-back most often enters during the wait; in the others the put-back races with
// R's steps. Rounds repeat until enough calls have entered S after the put-back while R was
// under way.
TEST(DebugMessageMgrTest, AReplacementDoesNotWaitForACallThatEnteredTheSinkPutBackMeanwhile)
{
    testing::WarningCapture capture;
    // Many live threads that have warned: a replacement that went through a record per thread
    // took longest over them, which gave the put-back the most time to land.
    constexpr int kLiveThreads = 300;
    std::atomic<bool> ending{false};
    std::vector<std::thread> live;
    live.reserve(kLiveThreads);
    std::atomic<int> warned{0};
    for (int thread = 0; thread < kLiveThreads; ++thread)
    {
        live.emplace_back(
            [&ending, &warned]
            {
                Report(L"live");
                warned.fetch_add(1);
                WaitUntil([&ending] { return ending.load(); }, 60);
            });
    }
    WaitUntil([&warned] { return warned.load() == kLiveThreads; }, 10);
    constexpr int kHeldRounds = 20;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int heldRounds = 0;
    int timedOut = 0;
    for (int round = 0;
         heldRounds < kHeldRounds && timedOut == 0 && std::chrono::steady_clock::now() < deadline;
         ++round)
    {
        const bool staying = round % 2 == 1;
        // A warning reached the replacing sink: the replacement has exchanged the sinks, and a
        // call in the replaced one after that entered it once it was put back.
        std::atomic<bool> exchanged{false};
        std::atomic<bool> returned{false};
        HoldingSink replaced([&exchanged] { return exchanged.load(); });
        MarkingSink replacing(exchanged);
        std::thread warning(
            [&returned]
            {
                while (!returned.load())
                {
                    Report(L"first-hand");
                }
            });
        std::thread puttingBack(
            [&returned, &replaced]
            {
                while (!returned.load())
                {
                    DebugMessageMgr::InstallSink(&replaced);
                }
            });
        std::thread stayingAWhile;
        if (staying)
        {
            stayingAWhile = std::thread([] { Report(L"stays a while"); });
            WaitUntil([&replaced] { return replaced.Staying(); }, 10);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        DebugMessageMgr::InstallSink(&replacing);
        returned.store(true);
        replaced.LetGo();
        warning.join();
        puttingBack.join();
        if (staying)
        {
            stayingAWhile.join();
        }
        DebugMessageMgr::InstallSink(&capture);
        EXPECT_EQ(replaced.TimedOut(), 0)
            << "the replacement waited for a call that entered the sink after it was put back";
        heldRounds += replaced.Held() != 0 ? 1 : 0;
        timedOut += replaced.TimedOut();
    }
    ending.store(true);
    for (std::thread& thread : live)
    {
        thread.join();
    }
    EXPECT_GE(heldRounds, 1)
        << "no call entered the sink put back while a replacement was under way";
}

#if !defined(_WIN32)
/// A fork() whose child calls Through() once it has done what it was forked for; the parent
/// asks WentThrough(). The child's exit status is not read: under valgrind the child's leak
/// check finds the memory of the threads it does not have.
class ForkedChild
{
public:
    ForkedChild()
    {
        if (pipe(m_through) == 0)
        {
            m_pid = fork();
        }
        if (m_pid != 0)
        {
            close(m_through[1]);
        }
    }
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;
    ~ForkedChild() { close(m_through[0]); }

    bool IsChild() const { return m_pid == 0; }

    /// In the child: tells the parent and ends the child.
    [[noreturn]] void Through() const
    {
        const char done = 1;
        _exit(write(m_through[1], &done, 1) == 1 ? 0 : 1);
    }

    /// In the parent: whether the child went through within 10 seconds; ends it if not.
    bool WentThrough() const
    {
        if (m_pid == -1)
        {
            return false;
        }
        int status = 0;
        bool ended = false;
        WaitUntil([this, &status, &ended]
                  { return ended = ended || waitpid(m_pid, &status, WNOHANG) == m_pid; },
                  10);
        if (!ended)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        char done = 0;
        return ended && read(m_through[0], &done, 1) == 1;
    }

private:
    int m_through[2] = {-1, -1};
    pid_t m_pid = -1;
};

// In the child of a fork() only the forking thread lives: a replacement there does not wait for
// the call that another thread of the parent had under way in the replaced sink, and a call
// there that leaves the sink does not wake a replacement that another thread of the parent was
// waiting in.
TEST(DebugMessageMgrTest, AForkChildReplacesASinkThatAnotherThreadOfTheParentIsInside)
{
    struct Case
    {
        const char* name;
        bool parentWaitsInAReplacement;
        void (*inChild)(std::unique_ptr<HoldingSink>& holding);
    };
    const Case cases[] = {
        {"InstallSink", false,
         [](std::unique_ptr<HoldingSink>& /*holding*/) { DebugMessageMgr::InstallSink(nullptr); }},
        {"a scoped sink's destructor", false,
         [](std::unique_ptr<HoldingSink>& holding) { holding.reset(); }},
        {"a warning, then InstallSink, while the parent waits in a replacement", true,
         [](std::unique_ptr<HoldingSink>& /*holding*/)
         {
             Report(L"in the child");
             DebugMessageMgr::InstallSink(nullptr);
         }},
    };
    for (const Case& c : cases)
    {
        auto holding = std::make_unique<HoldingSink>([] { return true; });
        std::thread inside([] { Report(L"held"); });
        WaitUntil([&holding] { return holding->Held() == 1; }, 10);
        std::atomic<bool> replacing{false};
        std::atomic<bool> reached{false};
        MarkingSink next(reached);
        std::thread waiting;
        if (c.parentWaitsInAReplacement)
        {
            waiting = std::thread(
                [&replacing, &next]
                {
                    replacing.store(true);
                    DebugMessageMgr::InstallSink(&next);
                });
            WaitUntil([&replacing] { return replacing.load(); }, 10);
            // Time for the replacement to get into its wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const ForkedChild child;
        if (child.IsChild())
        {
            c.inChild(holding);
            child.Through();
        }
        const bool wentThrough = child.WentThrough();
        holding->LetGo();
        inside.join();
        if (waiting.joinable())
        {
            waiting.join();
        }
        holding.reset();
        EXPECT_TRUE(wentThrough) << c.name
                                 << ": the child waited for a thread it does not have, or crashed";
    }
}

// Forks while other threads warn all the time, each time that one of them may be in the middle
// of a warning's bookkeeping: each child warns and replaces its sink.
TEST(DebugMessageMgrTest, AForkChildWarnsAndReplacesItsSinkWhateverTheOtherThreadsWereDoing)
{
    constexpr int kWarners = 4;
    constexpr int kForks = 30;
    const testing::WarningCounter counter;
    std::atomic<bool> stop{false};
    std::vector<std::thread> warners;
    warners.reserve(kWarners);
    for (int warner = 0; warner < kWarners; ++warner)
    {
        warners.emplace_back(
            [&stop]
            {
                while (!stop.load())
                {
                    Report(L"flowing");
                }
            });
    }
    int wentThrough = 0;
    for (int round = 0; round < kForks; ++round)
    {
        const ForkedChild child;
        if (child.IsChild())
        {
            Report(L"in the child");
            DebugMessageMgr::InstallSink(nullptr);
            child.Through();
        }
        wentThrough += child.WentThrough() ? 1 : 0;
    }
    stop.store(true);
    for (std::thread& warner : warners)
    {
        warner.join();
    }
    EXPECT_EQ(wentThrough, kForks);
}

// The thread sanitizer cannot start a thread in the child of a fork() of a process with threads.
#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadsInAForkChild = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadsInAForkChild = false;
#else
constexpr bool kThreadsInAForkChild = true;
#endif
#else
constexpr bool kThreadsInAForkChild = true;
#endif

// A thread forks from inside a sink while another thread is inside it too: in the child, a
// replacement of that sink on a new thread waits for the call in which the child's thread
// forked, and not for the other.
TEST(DebugMessageMgrTest, AForkChildWaitsForTheCallInWhichItsThreadForked)
{
    if (!kThreadsInAForkChild)
    {
        GTEST_SKIP() << "the thread sanitizer cannot start a thread in a fork child";
    }
    class Forking final : public testing::ScopedWarningSink
    {
    public:
        void OnDebugWarning(const DebugWarning& warning) override
        {
            if (warning.message != L"forks")
            {
                m_othersInside.fetch_add(1);
                WaitUntil([this] { return m_letGo.load(); }, 10);
                return;
            }
            m_child = std::make_unique<ForkedChild>();
            if (!m_child->IsChild())
            {
                return;
            }
            m_replacing = std::thread(
                [this]
                {
                    DebugMessageMgr::InstallSink(nullptr);
                    m_replacedWhileInside = !m_leaving.load();
                });
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            m_leaving.store(true);
        }
        const ForkedChild& Child() const { return *m_child; }
        /// In the child, after the call: whether the replacement waited for it.
        bool ReplacementWaited()
        {
            m_replacing.join();
            return !m_replacedWhileInside;
        }
        int OthersInside() const { return m_othersInside.load(); }
        void LetGo() { m_letGo.store(true); }

    private:
        std::unique_ptr<ForkedChild> m_child;
        std::thread m_replacing;
        std::atomic<bool> m_leaving{false};
        bool m_replacedWhileInside = false;
        std::atomic<int> m_othersInside{0};
        std::atomic<bool> m_letGo{false};
    };
    Forking forking;
    std::thread other([] { Report(L"stays"); });
    WaitUntil([&forking] { return forking.OthersInside() == 1; }, 10);
    Report(L"forks");
    if (forking.Child().IsChild())
    {
        if (forking.ReplacementWaited())
        {
            forking.Child().Through();
        }
        _exit(1);
    }
    const bool wentThrough = forking.Child().WentThrough();
    forking.LetGo();
    other.join();
    EXPECT_TRUE(wentThrough) << "the child's replacement did not wait for the call its thread "
                                "forked in, or waited for the other thread's";
}

// A replacement and a warning need no more stack than a small thread has.
TEST(DebugMessageMgrTest, ASinkIsReplacedAndWarnedToOnASixteenKibibyteStack)
{
    const testing::WarningCapture capture;
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::size_t{16} * 1024), 0);
    std::int64_t counted = 0;
    auto body = [](void* argument) -> void*
    {
        const testing::WarningCounter counter;
        Report(L"on a small stack");
        *static_cast<std::int64_t*>(argument) = counter.Count();
        return nullptr;
    };
    pthread_t small{};
    ASSERT_EQ(pthread_create(&small, &attributes, body, &counted), 0);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(pthread_join(small, nullptr), 0);
    EXPECT_EQ(counted, 1);
    EXPECT_TRUE(capture.Warnings().empty());
}
#endif

} // namespace
} // namespace zavo
