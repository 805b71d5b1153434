#pragma once

/// On a function: inline every call its body makes, as far down as the compiler sees the
/// callees. For the batch Delete's loop, where GCC kept the hash table's erase out of line (a
/// call per entry that the ABI floor's loop over the same table does not make, and that the
/// single Delete then shared). Written after a lambda's parameter list.
#if defined(__GNUC__)
#define ZAVO_CACHE_FLATTEN __attribute__((flatten))
#else
#define ZAVO_CACHE_FLATTEN
#endif
