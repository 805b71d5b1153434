#include "CollaborationCache/internal/RuntimeRelease.h"

#include <version> // names the standard library: __GLIBCXX__

#if defined(ZAVO_MODULE_HAS_OWN_CXX_RUNTIME) && defined(__GLIBCXX__)
#include "Win32Api.h"

// The start of the image this code is linked into, as the linker names it.
extern "C" IMAGE_DOS_HEADER __ImageBase; // NOLINT(bugprone-reserved-identifier)

namespace __gnu_cxx // NOLINT(cert-dcl58-cpp): libstdc++'s hook for memory checkers
{
void __freeres() noexcept; // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
} // namespace __gnu_cxx
#endif

namespace zavo::detail
{

void ReleaseRuntimeOfThisModule() noexcept
{
#if defined(ZAVO_MODULE_HAS_OWN_CXX_RUNTIME) && defined(__GLIBCXX__)
    // libstdc++'s hook for memory checkers frees the emergency pool for good: an exception
    // that could not be allocated after it would find no pool. So only in the DLL, whose
    // runtime no code runs on after its teardown; compiled into a program (the tests), the
    // runtime is the program's, and the process's end frees the pool.
    if (reinterpret_cast<HMODULE>(&__ImageBase) != GetModuleHandleW(nullptr))
    {
        __gnu_cxx::__freeres();
    }
#endif
}

} // namespace zavo::detail
