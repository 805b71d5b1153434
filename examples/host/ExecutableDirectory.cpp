/*
 * Finds the directory of the running program, through the Windows API or the /proc/self/exe link,
 * and throws std::runtime_error when the system gives no answer.
 */
#include "ExecutableDirectory.h"

#include <stdexcept>
#include <string>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace collabcache_host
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
        // A length equal to the buffer's size means that the path was cut off. The buffer then
        // doubles, from 260 characters to 520 and so on, and the call is repeated.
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

} // namespace collabcache_host
