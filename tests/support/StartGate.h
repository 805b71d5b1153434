#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace zavo::testing
{

/// Lets a fixed number of threads start together: each arrives and waits until the last one
/// has arrived. Does what std::latch's arrive_and_wait does, which on Windows GCC 12's
/// libstdc++ cannot be trusted with: without a futex it tests the counter and then waits on
/// a condition variable that the last arrival notifies without taking the mutex, so a
/// thread can miss its wake-up and the test hangs.
class StartGate
{
public:
    explicit StartGate(int threads) : m_missing(threads) {}
    StartGate(const StartGate&) = delete;
    StartGate& operator=(const StartGate&) = delete;

    void ArriveAndWait()
    {
        std::unique_lock lock(m_mutex);
        if (--m_missing == 0)
        {
            m_allArrived.notify_all();
            return;
        }
        m_allArrived.wait(lock, [this] { return m_missing == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_allArrived;
    int m_missing;
};

/// Runs `body(thread)` for thread = 0 .. threads-1, each on a thread of its own, all started
/// together through one StartGate, and returns when every one has finished.
template <class Body> void RunOnThreadsAtOnce(int threads, Body body)
{
    StartGate start(threads);
    std::vector<std::thread> running;
    running.reserve(static_cast<std::size_t>(threads));
    for (int thread = 0; thread < threads; ++thread)
    {
        running.emplace_back(
            [&start, &body, thread]
            {
                start.ArriveAndWait();
                body(thread);
            });
    }
    for (std::thread& finished : running)
    {
        finished.join();
    }
}

} // namespace zavo::testing
