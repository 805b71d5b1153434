#pragma once

#include "zavo/DebugMessageMgr.h"

#include <mutex>
#include <string>
#include <vector>

namespace zavo::testing
{

/// Installs itself as the debug-warning sink for its lifetime and keeps every warning, in
/// the order reported, with all of its arguments.
class WarningCapture final : public IDebugWarningSink
{
public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    void OnDebugWarning(const DebugWarning& warning) override;

    std::vector<DebugWarning> Warnings() const;
    std::vector<std::wstring> Messages() const;
    void Reset();

private:
    IDebugWarningSink* m_previous;
    mutable std::mutex m_mutex;
    std::vector<DebugWarning> m_warnings;
};

/// The 1-based line of the only line of a source file of this tree that contains `needle`;
/// 0 when none does or several do. `relativePath` is relative to the source tree.
int LineContaining(const std::string& relativePath, const std::string& needle);

/// The date every warning of the module carries.
inline const std::wstring kWarningDate = L"2021-07-08";

} // namespace zavo::testing
