#pragma once

// The one place that includes the Win32 API, for the small seams that need it (the module's
// registry lock, the loader's library and program-path functions, the sink wait's view of
// the process's threads, the Windows exit tests). Lean, and without the min and max macros that
// would break std::min and std::max. Empty on other systems.

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
