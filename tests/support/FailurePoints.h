#pragma once

// Runs an operation with each of its allocations made to fail in turn.
//
// A test that needs the allocation hook starts with ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK(), so
// that a build without the hook (the thread sanitizer's) skips it rather than passing it with
// nothing counted.

#include "AllocationHook.h"
#include "WarningSinks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#define ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK()                                                        \
    if (!::zavo::testing::AllocationHookInstalled())                                               \
    GTEST_SKIP() << "this build does not replace operator new"

namespace zavo::testing
{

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
                AllocationWatch scope(failing);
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

} // namespace zavo::testing
