#pragma once

/// On a function: inline every call its body makes, as far down as the compiler sees the
/// callees. For the batch Delete's and Get's loops, where GCC kept the hash table's erase and
/// the insertion of a new answer out of line: a call per entry that the ABI floor's loops over
/// the same tables do not make. The single-element operations compile to the same
/// instructions with it or without it, but for the single Delete, which shared the out-of-line
/// erase and now inlines it too. Written after a lambda's parameter list.
#if defined(__GNUC__)
#define ZAVO_CACHE_FLATTEN __attribute__((flatten))
#else
#define ZAVO_CACHE_FLATTEN
#endif
