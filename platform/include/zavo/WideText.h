#pragma once

/// \file
/// Conversions between wide texts and UTF-8.

#include "zavo/HostBuildCheck.h"

#include "zavo/DevServicesExport.h"

#include <string>
#include <string_view>

namespace zavo
{

/// UTF-8 form of a wide text: UTF-16 where wchar_t has 16 bits, UTF-32 where it has 32.
/// A code unit that is no valid character (a lone surrogate) becomes U+FFFD.
ZAVO_DEVSERVICES_EXPORT std::string ToUtf8(std::wstring_view text);

/// Wide form of a UTF-8 text. A malformed sequence becomes U+FFFD.
ZAVO_DEVSERVICES_EXPORT std::wstring FromUtf8(std::string_view text);

} // namespace zavo
