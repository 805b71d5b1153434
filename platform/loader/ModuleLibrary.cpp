#include "ModuleLibrary.h"

#include "Utf8Path.h"

#include <stdexcept>

#include "Win32Api.h"

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace zavo::loader
{

#if defined(_WIN32)

namespace
{

// LoadLibraryW looks for a relative path along the DLL search path, as for a bare name; only
// a full path names one file, as dlopen's path with a slash does.
std::filesystem::path FullPath(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::path full = std::filesystem::absolute(path, ignored);
    return full.empty() ? path : full;
}

} // namespace

ModuleLibrary::ModuleLibrary(const std::filesystem::path& path)
    : m_handle(LoadLibraryW(FullPath(path).c_str()))
{
    if (m_handle == nullptr)
    {
        throw std::runtime_error("cannot load " + Utf8Text(path) + ": Windows error " +
                                 std::to_string(GetLastError()));
    }
}

void* ModuleLibrary::Symbol(const char* name) const
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
}

ModuleLibrary::AnyFunction ModuleLibrary::FunctionAddress(const char* name) const
{
    // FARPROC is a function pointer already; void (*)() is the type any other converts to
    // without a cast-function-type warning.
    return reinterpret_cast<AnyFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(m_handle), name)));
}

void ModuleLibrary::Close() noexcept
{
    if (m_handle != nullptr)
    {
        FreeLibrary(static_cast<HMODULE>(m_handle));
        m_handle = nullptr;
    }
}

bool ModuleLibrary::IsLoaded(const std::filesystem::path& path)
{
    return GetModuleHandleW(path.c_str()) != nullptr;
}

#else

ModuleLibrary::ModuleLibrary(const std::filesystem::path& path)
    : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (m_handle == nullptr)
    {
        const char* reason = dlerror();
        throw std::runtime_error("cannot load " + Utf8Text(path) + ": " +
                                 (reason != nullptr ? reason : "unknown reason"));
    }
}

void* ModuleLibrary::Symbol(const char* name) const
{
    return dlsym(m_handle, name);
}

ModuleLibrary::AnyFunction ModuleLibrary::FunctionAddress(const char* name) const
{
    // POSIX guarantees that the address dlsym gives for a function converts to a function
    // pointer.
    return reinterpret_cast<AnyFunction>(dlsym(m_handle, name));
}

void ModuleLibrary::Close() noexcept
{
    if (m_handle != nullptr)
    {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}

bool ModuleLibrary::IsLoaded(const std::filesystem::path& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
    {
        return false;
    }
    dlclose(handle);
    return true;
}

#endif

ModuleLibrary::~ModuleLibrary()
{
    Close();
}

} // namespace zavo::loader
