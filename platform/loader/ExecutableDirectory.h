#pragma once

// The one operating-system difference of finding the running program's own file.

#include <filesystem>

namespace zavo::loader
{

/// Returns the directory that holds the running program; throws std::runtime_error when the
/// system does not tell.
std::filesystem::path ExecutableDirectory();

} // namespace zavo::loader
