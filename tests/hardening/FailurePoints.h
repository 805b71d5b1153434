#pragma once

// Runs an operation with each of its allocations made to fail in turn.

#include "AllocationFailureInjector.h"

#include "zavo/DebugMessageMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zavo::hardening
{

/// Counts warnings without allocating, so that a warning adds no failure point of its own
/// beyond those of the platform's delivery; installed for its lifetime.
class SilentWarningSink final : public IDebugWarningSink
{
public:
    SilentWarningSink() noexcept : m_previous(DebugMessageMgr::InstallSink(this)) {}
    ~SilentWarningSink() { DebugMessageMgr::InstallSink(m_previous); }
    SilentWarningSink(const SilentWarningSink&) = delete;
    SilentWarningSink& operator=(const SilentWarningSink&) = delete;

    void OnDebugWarning(const DebugWarning& /*warning*/) override
    {
        m_count.fetch_add(1, std::memory_order_relaxed);
    }
    int Count() const noexcept { return m_count.load(std::memory_order_relaxed); }

private:
    IDebugWarningSink* m_previous;
    std::atomic<int> m_count{0};
};

/// Runs one operation once for every allocation it makes, with that allocation failing,
/// and then once with none failing. `makeCase()` builds a fresh case object for each run,
/// outside the injection, with:
///   void Run();                the operation under test
///   void CheckAfterFailure();  the state once the injected failure has reached the caller
///   void CheckAfterSuccess();  the result and state once the operation has completed
/// Each run checks that the failure reached the caller as the very exception thrown, that
/// nothing the operation failed to finish stays allocated once the case is destroyed, and
/// then the case's own checks. The first run, uncounted, lets one-time allocations of the
/// process (interned class types, for one) happen before any leak is measured.
/// Returns the number of failure points: the allocations of the completed run.
template <class MakeCase>
std::uint64_t RunAtEveryFailurePoint(const std::string& operation, MakeCase makeCase)
{
    {
        auto warmUp = makeCase();
        warmUp.Run();
    }
    constexpr std::uint64_t kMostFailurePoints = 100000;
    for (std::uint64_t failing = 1; failing <= kMostFailurePoints; ++failing)
    {
        const HeapTotals before = CurrentHeapTotals();
        bool threw = false;
        std::uint64_t allocations = 0;
        {
            auto testCase = makeCase();
            {
                AllocationFailureScope scope(failing);
                try
                {
                    testCase.Run();
                }
                catch (const InjectedAllocationFailure& failure)
                {
                    threw = true;
                    EXPECT_EQ(failure.Ordinal(), failing) << operation;
                }
                allocations = scope.Allocations();
                // A failure swallowed inside the operation would show as Failed() without
                // an exception at the caller.
                EXPECT_EQ(scope.Failed(), threw) << operation << ", allocation " << failing;
            }
            if (threw)
            {
                testCase.CheckAfterFailure();
            }
            else
            {
                testCase.CheckAfterSuccess();
            }
        }
        EXPECT_EQ(CurrentHeapTotals(), before)
            << operation << ": leaked with allocation " << failing << " failing";
        if (::testing::Test::HasFailure())
        {
            ADD_FAILURE() << operation << ": stopped at allocation " << failing;
            return 0;
        }
        if (!threw)
        {
            std::printf("[failure points] %s: %llu\n", operation.c_str(),
                        static_cast<unsigned long long>(allocations));
            ::testing::Test::RecordProperty("failure_points", std::to_string(allocations));
            return allocations;
        }
    }
    ADD_FAILURE() << operation << ": more than " << kMostFailurePoints << " failure points";
    return 0;
}

} // namespace zavo::hardening
