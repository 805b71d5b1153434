#pragma once

/// \file
/// The type of the module identifier, as collaborationcache::GUID: the system's GUID on
/// Windows, a structure of the same layout elsewhere. A host may include this header alone
/// to read an identifier it has looked up by name.

#include "zavo/HostBuildCheck.h"

#if defined(_WIN32)
#include <guiddef.h>
#else
#include <cstdint>
#endif

/// The module's identifier and its type.
namespace collaborationcache
{

#if defined(_WIN32)
using ::GUID;
#else
/// One 32-bit, two 16-bit and eight 8-bit fields, laid out as the Windows GUID.
struct GUID
{
    /// The first eight hexadecimal digits.
    std::uint32_t Data1;
    /// The next four.
    std::uint16_t Data2;
    /// The next four.
    std::uint16_t Data3;
    /// The last sixteen, two per byte, in writing order.
    std::uint8_t Data4[8];
};
#endif

static_assert(sizeof(GUID) == 16, "a GUID is sixteen bytes without padding");

} // namespace collaborationcache
