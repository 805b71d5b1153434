#pragma once

#include <string_view>

namespace zavo::host
{

/// Returns the script that the host runs when it is given no arguments: the typical request
/// on an owner cache, then the main operations of each cache, with what each step shows.
std::string_view DemonstrationScript();

} // namespace zavo::host
