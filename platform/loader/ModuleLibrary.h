#pragma once

// The one operating-system difference of loading a module: dlopen and dlsym, or
// LoadLibraryW and GetProcAddress on Windows.

#include <filesystem>
#include <string>

namespace zavo::loader
{

/// A dynamic library loaded by path, unloaded when this object is destroyed or Close()d.
class ModuleLibrary
{
public:
    /// Loads the library at `path`, relative to the current folder when it is relative, never
    /// a library found along a search path; throws std::runtime_error naming the path and the
    /// loader's reason when it cannot.
    explicit ModuleLibrary(const std::filesystem::path& path);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    /// Returns the address of the exported symbol `name`, or null when the library has none.
    void* Symbol(const char* name) const;

    /// Returns the exported function `name` as a `Function` pointer, or null.
    template <class Function> Function FunctionNamed(const char* name) const
    {
        return reinterpret_cast<Function>(FunctionAddress(name));
    }

    /// Unloads the library; the loader runs its static teardown.
    void Close() noexcept;

    /// Returns whether the library at `path` is loaded in this process now.
    static bool IsLoaded(const std::filesystem::path& path);

private:
    using AnyFunction = void (*)();
    AnyFunction FunctionAddress(const char* name) const;

    void* m_handle = nullptr;
};

} // namespace zavo::loader
