#pragma once

/// On a function: inline every call its body makes, as far down as the compiler sees the
/// callees. For the batch Delete's loop, where GCC kept the hash table's erase out of line: a
/// call per entry that the ABI floor's loop over the same table does not make. The single
/// Delete, which shared that out-of-line erase, then inlines it too; the other single-element
/// operations keep their instructions. Not for the batch Get's and Set's loops: flattened,
/// the Get's grew the file enough that GCC stopped inlining the lookup into the Set's loop, and
/// the Set's changed the single Set, whose replacing path measured slower. Written after a
/// lambda's parameter list.
#if defined(__GNUC__)
#define ZAVO_CACHE_FLATTEN __attribute__((flatten))
#else
#define ZAVO_CACHE_FLATTEN
#endif
