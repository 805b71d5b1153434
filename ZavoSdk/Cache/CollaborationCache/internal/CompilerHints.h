#pragma once

/// On a function: inline every call its body makes, as far down as the compiler sees the
/// callees. For the batch Set's loop, where GCC's size limits kept the hash table's node
/// lookup out of line (a call per entry that a host's own loop over the same table does not
/// make). Not for the other batch loops: flattened, they changed how GCC inlines the lookup
/// into the single-element operations of the same file, which measured slower. Written after a
/// lambda's parameter list.
#if defined(__GNUC__)
#define ZAVO_CACHE_FLATTEN __attribute__((flatten))
#else
#define ZAVO_CACHE_FLATTEN
#endif
