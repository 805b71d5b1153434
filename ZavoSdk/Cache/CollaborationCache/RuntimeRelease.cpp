#include "CollaborationCache/internal/RuntimeRelease.h"

#include <version> // names the standard library: __GLIBCXX__

#if defined(ZAVO_MODULE_HAS_OWN_CXX_RUNTIME) && defined(__GLIBCXX__)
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
    // libstdc++'s hook for memory checkers: frees the emergency pool and leaves it empty, so
    // an exception thrown after it needs the heap. Only this module's copy is touched.
    __gnu_cxx::__freeres();
#endif
}

} // namespace zavo::detail
