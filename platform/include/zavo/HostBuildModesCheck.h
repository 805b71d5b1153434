#pragma once

/// \file
/// The part of zavo/HostBuildCheck.h that a translation unit needs once: the language level,
/// the standard library and its modes, the C runtime, the default alignment of `operator new`
/// and the size of `wchar_t`, none of which can change between two headers.

#include "zavo/HeaderPortability.h"

// Each message on one line, as the compiler prints it.
// clang-format off
#if ZAVO_LANGUAGE_LEVEL < 201703L
#if defined(_MSVC_LANG)
#error "The CollaborationCache headers need C++17 or later: compile this host with /std:c++17 or a later /std option."
#else
#error "The CollaborationCache headers need C++17 or later: compile this host with -std=c++17 or a later -std option."
#endif
#endif

#include "zavo/BoundaryLayoutCheck.h"
#include "zavo/LibraryBuildModes.h"
#include "zavo/StandardLibraryModes.h"
#include "zavo/TypeLayoutProbes.h"

#if ZAVO_COMPILING_STANDARD_LIBRARY != ZAVO_LIBRARY_STANDARD_LIBRARY
#if ZAVO_LIBRARY_STANDARD_LIBRARY == ZAVO_STANDARD_LIBRARY_LIBSTDCXX
#error "CollaborationCache was built with libstdc++, GCC's standard library, and this host compiles with another: compile it with libstdc++ too (with clang++, leave out -stdlib=libc++)."
#elif ZAVO_LIBRARY_STANDARD_LIBRARY == ZAVO_STANDARD_LIBRARY_LIBCXX
#error "CollaborationCache was built with libc++, LLVM's standard library, and this host compiles with another: compile it with clang++ -stdlib=libc++."
#elif ZAVO_LIBRARY_STANDARD_LIBRARY == ZAVO_STANDARD_LIBRARY_MSVC
#error "CollaborationCache was built with Microsoft's standard library, and this host compiles with another: compile it with MSVC (or clang-cl)."
#else
#error "CollaborationCache was built with a standard library these headers do not know: compile this host with the compiler and standard library the package was built with."
#endif
// The modes only once the library is the same, so that a host is told one thing to change.
#elif ZAVO_LIBRARY_STANDARD_LIBRARY == ZAVO_STANDARD_LIBRARY_LIBSTDCXX
#if ZAVO_COMPILING_GLIBCXX_DEBUG != ZAVO_LIBRARY_GLIBCXX_DEBUG
#if ZAVO_LIBRARY_GLIBCXX_DEBUG
#error "CollaborationCache was built in libstdc++'s debug mode, whose containers have another layout: define _GLIBCXX_DEBUG in this host too."
#else
#error "CollaborationCache was built without libstdc++'s debug mode, whose containers have another layout: do not define _GLIBCXX_DEBUG in this host (_GLIBCXX_ASSERTIONS keeps the layout and may stay)."
#endif
#endif
#if ZAVO_COMPILING_GLIBCXX_USE_CXX11_ABI != ZAVO_LIBRARY_GLIBCXX_USE_CXX11_ABI
#if ZAVO_LIBRARY_GLIBCXX_USE_CXX11_ABI
#error "CollaborationCache was built with libstdc++'s C++11 string ABI: do not define _GLIBCXX_USE_CXX11_ABI=0 in this host."
#else
#error "CollaborationCache was built with libstdc++'s old string ABI: define _GLIBCXX_USE_CXX11_ABI=0 in this host too."
#endif
#endif
// The sanitizer reads a vector's annotations wherever the vector is read: one that the other
// side filled without them shows its spare capacity as an overflow, or the reverse.
#if ZAVO_COMPILING_GLIBCXX_ANNOTATED_VECTORS != ZAVO_LIBRARY_GLIBCXX_ANNOTATED_VECTORS
#if ZAVO_LIBRARY_GLIBCXX_ANNOTATED_VECTORS
#error "CollaborationCache was built with the annotations of std::vector that _GLIBCXX_SANITIZE_VECTOR gives under the address sanitizer, and this host without them: the sanitizer would take the spare capacity of a vector this host filled for an overflow when the package reads it; build this host with -fsanitize=address and -D_GLIBCXX_SANITIZE_VECTOR too."
#else
#error "CollaborationCache was built without the annotations of std::vector that _GLIBCXX_SANITIZE_VECTOR gives under the address sanitizer, and this host with them: the sanitizer would take a vector the package filled for an overflow when this host reads it (a false container-overflow); do not define _GLIBCXX_SANITIZE_VECTOR in this host (-fsanitize=address alone is fine)."
#endif
#endif
// Memory crosses the boundary both ways, and each C runtime frees only what its own heap gave.
#if defined(ZAVO_LIBRARY_C_RUNTIME) && ZAVO_COMPILING_C_RUNTIME != ZAVO_LIBRARY_C_RUNTIME
#if ZAVO_LIBRARY_C_RUNTIME == ZAVO_C_RUNTIME_UCRT
#error "CollaborationCache was built against the UCRT (ucrtbase.dll), and this host against another C runtime: build it with a mingw-w64 toolchain for the UCRT."
#else
#error "CollaborationCache was built against msvcrt.dll, mingw-w64's default C runtime, and this host against another (the UCRT): build it with a mingw-w64 toolchain for msvcrt.dll, without defining _UCRT or __MSVCRT_VERSION__."
#endif
#elif defined(ZAVO_LIBRARY_MSVCRT_VERSION) && ZAVO_COMPILING_MSVCRT_VERSION != ZAVO_LIBRARY_MSVCRT_VERSION
#error "CollaborationCache was built for another version of Microsoft's C runtime than this host (__MSVCRT_VERSION__), whose DLL has a heap of its own: build this host for the package's (by default msvcrt.dll), without defining __MSVCRT_VERSION__."
#endif
// #pragma detect_mismatch would catch these only among the objects linked into one binary,
// never across the boundary of a DLL.
#elif ZAVO_LIBRARY_STANDARD_LIBRARY == ZAVO_STANDARD_LIBRARY_MSVC
#if ZAVO_COMPILING_ITERATOR_DEBUG_LEVEL != ZAVO_LIBRARY_ITERATOR_DEBUG_LEVEL
#if ZAVO_LIBRARY_ITERATOR_DEBUG_LEVEL == 0
#error "CollaborationCache was built with _ITERATOR_DEBUG_LEVEL 0: build this host with the same (the default of /MD and /MT)."
#elif ZAVO_LIBRARY_ITERATOR_DEBUG_LEVEL == 1
#error "CollaborationCache was built with _ITERATOR_DEBUG_LEVEL 1: define _ITERATOR_DEBUG_LEVEL=1 in this host too."
#else
#error "CollaborationCache was built with _ITERATOR_DEBUG_LEVEL 2: build this host with the same (the default of /MDd and /MTd)."
#endif
#endif
#if ZAVO_COMPILING_DLL_RUNTIME != ZAVO_LIBRARY_DLL_RUNTIME || ZAVO_COMPILING_DEBUG_RUNTIME != ZAVO_LIBRARY_DEBUG_RUNTIME
#if ZAVO_LIBRARY_DLL_RUNTIME && ZAVO_LIBRARY_DEBUG_RUNTIME
#error "CollaborationCache was built against the debug DLL runtime: compile this host with /MDd."
#elif ZAVO_LIBRARY_DLL_RUNTIME
#error "CollaborationCache was built against the release DLL runtime: compile this host with /MD."
#elif ZAVO_LIBRARY_DEBUG_RUNTIME
#error "CollaborationCache was built against the debug static runtime: compile this host with /MTd."
#else
#error "CollaborationCache was built against the release static runtime: compile this host with /MT."
#endif
#endif
#endif

// The library's values are numbers here and expressions in the recording probe, so the
// message is chosen by the assertion, not by the preprocessor.
static_assert(ZAVO_LIBRARY_WCHAR_SIZE != 2 || ZAVO_COMPILING_WCHAR_SIZE == ZAVO_LIBRARY_WCHAR_SIZE, "CollaborationCache was built with a 2-byte wchar_t, and this host's has another size: build it with a 2-byte wchar_t too (the default on Windows; -fshort-wchar elsewhere).");
static_assert(ZAVO_LIBRARY_WCHAR_SIZE == 2 || ZAVO_COMPILING_WCHAR_SIZE == ZAVO_LIBRARY_WCHAR_SIZE, "CollaborationCache was built with a 4-byte wchar_t, and this host's has another size: build it without -fshort-wchar.");

// A type aligned beyond the default alignment gets the aligned operator new and delete, so
// the two sides must make the same choice for every type whose blocks cross, whose alignment
// is at most ZAVO_LIBRARY_BOUNDARY_ALIGNMENT: both without aligned new or at or above that
// alignment, or both with the same value.
/// Whether a default new alignment of `alignment` (0: no aligned new) gives every type that
/// crosses the plain operator new; undefined again after its one use.
#define ZAVO_PLAIN_NEW_FOR_THE_BOUNDARY(alignment) ((alignment) == 0 || (alignment) >= ZAVO_LIBRARY_BOUNDARY_ALIGNMENT)
#if ZAVO_PLAIN_NEW_FOR_THE_BOUNDARY(ZAVO_LIBRARY_DEFAULT_NEW_ALIGNMENT) ? !ZAVO_PLAIN_NEW_FOR_THE_BOUNDARY(ZAVO_COMPILING_DEFAULT_NEW_ALIGNMENT) : ZAVO_COMPILING_DEFAULT_NEW_ALIGNMENT != ZAVO_LIBRARY_DEFAULT_NEW_ALIGNMENT
#error "CollaborationCache was built with another default alignment of operator new than this host's (__STDCPP_DEFAULT_NEW_ALIGNMENT__), one that makes this host free the package's blocks through the aligned operator delete, or the package this host's through the plain one: build this host without -faligned-new=N (an N of at least the alignment of a pointer, or -fno-aligned-new, changes nothing that crosses)."
#endif
#undef ZAVO_PLAIN_NEW_FOR_THE_BOUNDARY
// clang-format on
