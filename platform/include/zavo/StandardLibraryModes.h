#pragma once

/// \file
/// The standard library, those of its modes that change the layout of its containers and
/// strings, and the C runtime whose heap they allocate from, of whatever includes this header,
/// each as one plain number: the libraries record theirs when they are configured, and
/// zavo/HostBuildCheck.h compares a host's with them.

#include <cstddef>

#define ZAVO_STANDARD_LIBRARY_UNKNOWN 0
#define ZAVO_STANDARD_LIBRARY_LIBSTDCXX 1
#define ZAVO_STANDARD_LIBRARY_LIBCXX 2
#define ZAVO_STANDARD_LIBRARY_MSVC 3

#define ZAVO_C_RUNTIME_MSVCRT 1
#define ZAVO_C_RUNTIME_UCRT 2

#if defined(_LIBCPP_VERSION)
#define ZAVO_COMPILING_STANDARD_LIBRARY ZAVO_STANDARD_LIBRARY_LIBCXX
#elif defined(__GLIBCXX__)
#define ZAVO_COMPILING_STANDARD_LIBRARY ZAVO_STANDARD_LIBRARY_LIBSTDCXX
#elif defined(_MSVC_STL_VERSION)
#define ZAVO_COMPILING_STANDARD_LIBRARY ZAVO_STANDARD_LIBRARY_MSVC
#else
#define ZAVO_COMPILING_STANDARD_LIBRARY ZAVO_STANDARD_LIBRARY_UNKNOWN
#endif

#if ZAVO_COMPILING_STANDARD_LIBRARY == ZAVO_STANDARD_LIBRARY_LIBSTDCXX
#if defined(_GLIBCXX_DEBUG)
#define ZAVO_COMPILING_GLIBCXX_DEBUG 1
#else
#define ZAVO_COMPILING_GLIBCXX_DEBUG 0
#endif
#define ZAVO_COMPILING_GLIBCXX_USE_CXX11_ABI _GLIBCXX_USE_CXX11_ABI
// Whether std::vector tells the address sanitizer which part of its capacity is in use, as
// libstdc++ decides it: with _GLIBCXX_SANITIZE_VECTOR under the sanitizer only.
#define ZAVO_COMPILING_GLIBCXX_ANNOTATED_VECTORS 0
#if defined(_GLIBCXX_SANITIZE_VECTOR)
#if _GLIBCXX_SANITIZE_VECTOR
#if defined(__SANITIZE_ADDRESS__)
#undef ZAVO_COMPILING_GLIBCXX_ANNOTATED_VECTORS
#define ZAVO_COMPILING_GLIBCXX_ANNOTATED_VECTORS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#undef ZAVO_COMPILING_GLIBCXX_ANNOTATED_VECTORS
#define ZAVO_COMPILING_GLIBCXX_ANNOTATED_VECTORS 1
#endif
#endif
#endif
#endif
#endif

// Types aligned beyond this get the aligned operator new and delete; 0 when the language has
// no aligned new (-fno-aligned-new), where every type gets the plain ones.
#if defined(__STDCPP_DEFAULT_NEW_ALIGNMENT__)
#define ZAVO_COMPILING_DEFAULT_NEW_ALIGNMENT __STDCPP_DEFAULT_NEW_ALIGNMENT__
#else
#define ZAVO_COMPILING_DEFAULT_NEW_ALIGNMENT 0
#endif

#if ZAVO_COMPILING_STANDARD_LIBRARY == ZAVO_STANDARD_LIBRARY_MSVC
// Where _ITERATOR_DEBUG_LEVEL gets its default from _DEBUG.
#include <yvals.h>
#define ZAVO_COMPILING_ITERATOR_DEBUG_LEVEL _ITERATOR_DEBUG_LEVEL
#if defined(_DLL)
#define ZAVO_COMPILING_DLL_RUNTIME 1
#else
#define ZAVO_COMPILING_DLL_RUNTIME 0
#endif
#if defined(_DEBUG)
#define ZAVO_COMPILING_DEBUG_RUNTIME 1
#else
#define ZAVO_COMPILING_DEBUG_RUNTIME 0
#endif
#endif

// mingw-w64 targets msvcrt.dll or the UCRT; MSVC always the UCRT, whose variants the runtime
// modes above tell apart.
#if defined(__MINGW32__)
// Where mingw-w64 defines _UCRT, also for a host that sets __MSVCRT_VERSION__ to the UCRT's.
#include <_mingw.h>
#if defined(_UCRT)
#define ZAVO_COMPILING_C_RUNTIME ZAVO_C_RUNTIME_UCRT
#else
#define ZAVO_COMPILING_C_RUNTIME ZAVO_C_RUNTIME_MSVCRT
#endif
// Which Microsoft C runtime DLL the headers declare: 0x700 for msvcrt.dll, 0xC00 for
// msvcr120.dll, each with a heap of its own.
#define ZAVO_COMPILING_MSVCRT_VERSION __MSVCRT_VERSION__
#endif
