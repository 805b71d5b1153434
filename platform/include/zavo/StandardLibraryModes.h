#pragma once

/// \file
/// The standard library, and those of its modes that change the layout of its containers and
/// strings, of whatever includes this header, each as one plain number: the libraries record
/// theirs when they are configured, and zavo/HostBuildCheck.h compares a host's with them.

#include <cstddef>

#define ZAVO_STANDARD_LIBRARY_UNKNOWN 0
#define ZAVO_STANDARD_LIBRARY_LIBSTDCXX 1
#define ZAVO_STANDARD_LIBRARY_LIBCXX 2
#define ZAVO_STANDARD_LIBRARY_MSVC 3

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
