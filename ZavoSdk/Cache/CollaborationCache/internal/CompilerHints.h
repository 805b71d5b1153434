#pragma once

// Every compiler attribute the module writes, so that a compiler without one gets nothing in
// its place instead of an unknown attribute, which a build whose warnings are errors stops at.

/// On a function: inlines every call its body makes, as far down as the compiler sees the
/// callees. For the batch Delete's loop only (see "Decisions" in docs/performance.md).
/// Written after a lambda's parameter list.
#if defined(__GNUC__)
#define ZAVO_CACHE_FLATTEN __attribute__((flatten))
#else
#define ZAVO_CACHE_FLATTEN
#endif

/// On a function, before its declaration: inlines it at every call, whatever the compiler's
/// estimate of its size. Not with `inline`, which MSVC's form already says.
#if defined(__GNUC__)
#define ZAVO_CACHE_ALWAYS_INLINE __attribute__((always_inline)) inline
#elif defined(_MSC_VER)
#define ZAVO_CACHE_ALWAYS_INLINE __forceinline
#else
#define ZAVO_CACHE_ALWAYS_INLINE inline
#endif

/// On a function, before its declaration: keeps it out of line at every call.
#if defined(__GNUC__)
#define ZAVO_CACHE_NOINLINE __attribute__((noinline))
#elif defined(_MSC_VER)
#define ZAVO_CACHE_NOINLINE __declspec(noinline)
#else
#define ZAVO_CACHE_NOINLINE
#endif

/// On a function, before its declaration: marks it rarely called, so that the compiler moves
/// the paths to it out of its callers' fast paths.
#if defined(__GNUC__)
#define ZAVO_CACHE_COLD __attribute__((cold))
#else
#define ZAVO_CACHE_COLD
#endif
