#pragma once

namespace zavo::host
{

/// Makes a write into a pipe whose reader has gone fail as any write fault does, instead of
/// ending the process by SIGPIPE: the host then stops with its own status, as on Windows,
/// which has no such signal.
void IgnoreBrokenPipeSignal() noexcept;

} // namespace zavo::host
