#pragma once

// The test programs' warning sinks, all on one scoped base that installs the sink for its
// lifetime and restores the one it replaced.
//
// Use: link the CMake target `zavo_test_instruments`. Make a sink before the threads that
// warn start, and let it outlive them:
//   WarningCapture    keeps every warning with all its fields (thread-safe);
//   WarningCounter    counts warnings without allocating, so it adds no failure point and
//                     no allocation of its own to what it watches;
//   ScopedWarningSink derive from it for any other sink: implement OnDebugWarning.

#include "zavo/DebugMessageMgr.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zavo::testing
{

/// Installed as the platform's debug-warning sink from construction to destruction.
using ScopedWarningSink = ScopedDebugWarningSink;

/// Keeps every warning, in the order reported.
class WarningCapture final : public ScopedWarningSink
{
public:
    void OnDebugWarning(const DebugWarning& warning) override;

    std::vector<DebugWarning> Warnings() const;
    std::vector<std::wstring> Messages() const;
    /// Returns the warnings so far and forgets them.
    std::vector<DebugWarning> Take();
    void Reset();

private:
    mutable std::mutex m_mutex;
    std::vector<DebugWarning> m_warnings;
};

/// Counts warnings without allocating.
class WarningCounter final : public ScopedWarningSink
{
public:
    void OnDebugWarning(const DebugWarning& warning) override;
    std::int64_t Count() const noexcept { return m_count.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> m_count{0};
};

} // namespace zavo::testing
