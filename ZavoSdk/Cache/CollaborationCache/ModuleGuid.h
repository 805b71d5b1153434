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
/// One 32-bit, two 16-bit and eight 8-bit fields, laid out as the Windows GUID. Of the text
/// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, each field holds the digits its comment names.
struct GUID
{
    std::uint32_t Data1;   ///< Digits 1 to 8.
    std::uint16_t Data2;   ///< Digits 9 to 12.
    std::uint16_t Data3;   ///< Digits 13 to 16.
    std::uint8_t Data4[8]; ///< Digits 17 to 32, two per byte, in writing order.
};
#endif

static_assert(sizeof(GUID) == 16, "a GUID is sixteen bytes without padding");

} // namespace collaborationcache
