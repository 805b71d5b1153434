#pragma once

/// \file
/// What the public headers spell differently by language level or compiler, each written
/// once: a host may compile them as C++17 while the libraries are C++20, and a host's strict
/// warnings see them too.

/// The language level that the including file is compiled at, as `__cplusplus` gives it
/// (MSVC gives it in `_MSVC_LANG`).
#if defined(_MSVC_LANG)
#define ZAVO_LANGUAGE_LEVEL _MSVC_LANG
#else
#define ZAVO_LANGUAGE_LEVEL __cplusplus
#endif

/// `[[likely]]` from C++20 on; nothing below it, where a host's C++17 has no such attribute.
#if ZAVO_LANGUAGE_LEVEL >= 202002L
#define ZAVO_LIKELY [[likely]]
#else
#define ZAVO_LIKELY
#endif

/// \def ZAVO_BEGIN_INLINE_VTABLES
/// Opens a region of classes whose vtables every binary that uses them emits, by design:
/// interfaces a host implements, with no function the libraries could define, and classes
/// that live in headers only. Clang's -Wweak-vtables, which would report each, is off there.

/// \def ZAVO_END_INLINE_VTABLES
/// Closes the region that ZAVO_BEGIN_INLINE_VTABLES opened.

#if defined(__clang__)
#define ZAVO_BEGIN_INLINE_VTABLES                                                                  \
    _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Wweak-vtables\"")
#define ZAVO_END_INLINE_VTABLES _Pragma("clang diagnostic pop")
#else
#define ZAVO_BEGIN_INLINE_VTABLES
#define ZAVO_END_INLINE_VTABLES
#endif
