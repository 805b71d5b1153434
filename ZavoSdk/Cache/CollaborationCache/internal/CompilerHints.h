#pragma once

/// On a function: inlines every call its body makes, as far down as the compiler sees the
/// callees. For the batch Delete's loop only (see "Decisions" in docs/performance.md).
/// Written after a lambda's parameter list.
#if defined(__GNUC__)
#define ZAVO_CACHE_FLATTEN __attribute__((flatten))
#else
#define ZAVO_CACHE_FLATTEN
#endif

/// Starts bringing the cache line at `address` towards the processor, without waiting for it
/// and without a fault where nothing is mapped; nothing where the compiler has no such hint.
#if defined(__GNUC__)
#define ZAVO_CACHE_PREFETCH(address) __builtin_prefetch(address)
#else
#define ZAVO_CACHE_PREFETCH(address) static_cast<void>(address)
#endif
