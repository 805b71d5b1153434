#pragma once

/// On a function: inlines every call its body makes, as far down as the compiler sees the
/// callees. For the batch Delete's loop only (see "Decisions" in docs/performance.md).
/// Written after a lambda's parameter list.
#if defined(__GNUC__)
#define ZAVO_CACHE_FLATTEN __attribute__((flatten))
#else
#define ZAVO_CACHE_FLATTEN
#endif
