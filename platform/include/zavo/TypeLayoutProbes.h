#pragma once

/// \file
/// The sizes and alignments that compiler options or an open `#pragma pack` change without a
/// macro to show it: the size of `wchar_t` (`-fshort-wchar`), and where a member lands after a
/// `char` (`-fpack-struct`, `#pragma pack`). Each is a constant expression: the libraries
/// record theirs when they are configured, and zavo/HostBuildCheck.h compares a host's with
/// them.

#include <cstdint>
#include <string>

#define ZAVO_COMPILING_WCHAR_SIZE sizeof(wchar_t)

// Each probe class is defined where the macro is expanded, inside a lambda, so that it is laid
// out under the packing in force at that point of the including file. The offset is the
// difference of the sizes: the member's size is a multiple of its alignment, so no padding
// follows it.
// clang-format off
#define ZAVO_PROBE_OFFSET_AFTER_CHAR(Member) ([] { struct Probe { char first; Member second; }; return sizeof(Probe) - sizeof(Member); }())
#define ZAVO_PROBE_ALIGNMENT_WITH_CHAR(Member) ([] { struct Probe { char first; Member second; }; return alignof(Probe); }())
// clang-format on

// An integer and a text, as the maps and the debug warnings hold them.
#define ZAVO_COMPILING_INTEGER_MEMBER_OFFSET ZAVO_PROBE_OFFSET_AFTER_CHAR(std::int64_t)
#define ZAVO_COMPILING_INTEGER_MEMBER_ALIGNMENT ZAVO_PROBE_ALIGNMENT_WITH_CHAR(std::int64_t)
#define ZAVO_COMPILING_STRING_MEMBER_OFFSET ZAVO_PROBE_OFFSET_AFTER_CHAR(std::wstring)
#define ZAVO_COMPILING_STRING_MEMBER_ALIGNMENT ZAVO_PROBE_ALIGNMENT_WITH_CHAR(std::wstring)
