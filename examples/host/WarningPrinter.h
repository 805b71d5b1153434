#pragma once

#include "zavo/DebugMessageMgr.h"

#include <ostream>

namespace zavo::host
{

/// While alive, the platform's debug warnings are printed to `out` as they happen, one
/// line each, among the results they belong to.
class WarningPrinter final : public zavo::ScopedDebugWarningSink
{
public:
    explicit WarningPrinter(std::ostream& out) noexcept : m_out(out) {}

    void OnDebugWarning(const zavo::DebugWarning& warning) override;

private:
    std::ostream& m_out;
};

} // namespace zavo::host
