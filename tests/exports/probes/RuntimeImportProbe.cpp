// A DLL that uses the C++ runtime the way the project's code does (strings, exceptions, a
// mutex) and is linked as if the static runtime had been forgotten: it imports the GCC
// runtime DLLs, which the import check must report.
#include "ProbeExport.h"

#include <mutex>
#include <stdexcept>
#include <string>

extern "C" ZAVO_PROBE_EXPORT int ProbeTextLength(const char* text)
{
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    const std::string copy(text);
    if (copy.empty())
    {
        throw std::invalid_argument("empty text");
    }
    return static_cast<int>(copy.size());
}
