/*
 * Asks the operating system for the running program's own path and returns its parent directory,
 * through a growing buffer on Windows and the /proc/self/exe link elsewhere.
 */
#include "ExecutableDirectory.h"

#include <stdexcept>
#include <string>

#include "Win32Api.h"

namespace zavo::loader
{

std::filesystem::path ExecutableDirectory()
{
#if defined(_WIN32)
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
        {
            throw std::runtime_error("cannot find the program's own file");
        }
        // A truncated path returns the whole buffer size: 300 characters give 260 at first, then
        // 300 in a buffer of 520.
        if (length < buffer.size())
        {
            buffer.resize(length);
            return std::filesystem::path(buffer).parent_path();
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
    {
        throw std::runtime_error("cannot find the program's own file: " + error.message());
    }
    return self.parent_path();
#endif
}

} // namespace zavo::loader
