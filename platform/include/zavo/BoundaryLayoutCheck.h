#pragma once

/// \file
/// The check of a type that crosses the libraries' boundary (the containers and texts the
/// interfaces pass, and each cache class, as a host may hold it by value), made by the header
/// that defines or first uses it: its size and alignment must be those recorded in
/// zavo/LibraryBuildModes.h. A standard container keeps the packing that was in force when its
/// header was first read, perhaps by a header of the host's long before the package's, so the
/// packing probe of zavo/HostBuildCheck.h cannot see it; the whole type shows it.

/// Stops the compilation unless the type after `Name` has the size and alignment recorded as
/// ZAVO_LIBRARY_SIZE_OF_<Name> and ZAVO_LIBRARY_ALIGNMENT_OF_<Name>. Written on a line of its
/// own, `ZAVO_CHECK_BOUNDARY_LAYOUT(NAME, type);`, which is how
/// cmake/RecordLibraryBuildModes.cmake finds the types to record.
// clang-format off
#define ZAVO_CHECK_BOUNDARY_LAYOUT(Name, ...) static_assert(sizeof(__VA_ARGS__) == ZAVO_LIBRARY_SIZE_OF_##Name && alignof(__VA_ARGS__) == ZAVO_LIBRARY_ALIGNMENT_OF_##Name, "CollaborationCache was built with another size or alignment of " #__VA_ARGS__ " than this host's: a #pragma pack or alignment option was in force when this host first read the header that defines it, perhaps through a header of its own or a third party's; close each #pragma pack right after the declarations it is meant for, before any standard header, and build this host with the packing options of the package (by default none: no -fpack-struct).")
// clang-format on
