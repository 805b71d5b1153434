#include "BrokenPipe.h"

#include <csignal>

namespace zavo::host
{

void IgnoreBrokenPipeSignal() noexcept
{
#ifdef SIGPIPE
    // Cannot fail for a valid signal number.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
#endif
}

} // namespace zavo::host
