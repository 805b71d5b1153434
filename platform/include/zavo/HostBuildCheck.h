// No include guard, on purpose: the packing of classes can change between two of the package's
// headers (a #pragma pack opened in between), so the packing is checked again at each header
// that includes this one; zavo/HostBuildModesCheck.h checks the rest once.

/// \file
/// Stops, when it compiles, a host whose standard library, library modes, C runtime or type
/// layout differ from those the installed libraries were built with. Caches, maps, lists and
/// texts cross the libraries' boundary as standard containers and strings, whose layout
/// depends on all of these; a host that differs would link and then corrupt them at run
/// time. Every public header includes this one first.

#include "zavo/HostBuildModesCheck.h"

// clang-format off
static_assert(ZAVO_COMPILING_INTEGER_MEMBER_OFFSET == ZAVO_LIBRARY_INTEGER_MEMBER_OFFSET && ZAVO_COMPILING_INTEGER_MEMBER_ALIGNMENT == ZAVO_LIBRARY_INTEGER_MEMBER_ALIGNMENT && ZAVO_COMPILING_STRING_MEMBER_OFFSET == ZAVO_LIBRARY_STRING_MEMBER_OFFSET && ZAVO_COMPILING_STRING_MEMBER_ALIGNMENT == ZAVO_LIBRARY_STRING_MEMBER_ALIGNMENT,
    "CollaborationCache was built with another packing of class members than this host's: close every #pragma pack before including the package's headers, and build this host with the packing options of the package (by default none: no -fpack-struct).");
// clang-format on
