#pragma once

// The one difference of the C++ runtime the module is linked with: whether it is the
// module's own copy, whose memory the module must give back when it is unloaded.

namespace zavo::detail
{

/// Frees what the module's own copy of the C++ runtime allocated at load and never frees by
/// itself (GCC's runtime: the emergency pool for exceptions, about 70 KiB); a
/// Windows DLL linked with the static runtime would otherwise leave it behind at every
/// unload. Does nothing where the runtime is shared with the rest of the process, or is the
/// program's own (the module compiled into a program). Called once, from the module's
/// teardown, when no module code can throw any more.
void ReleaseRuntimeOfThisModule() noexcept;

} // namespace zavo::detail
