#include "CollaborationCache/internal/ModuleState.h"

#include "CollaborationCache/internal/CollaborationCacheComponent.h"
#include "CollaborationCache/internal/RuntimeRelease.h"

#include <memory>
#include <mutex>
#include <type_traits>

// Every object of static storage duration the module keeps is defined here, or is a
// constant-initialised atomic inside the function that uses it (the class-type texts, each
// class's own virtual table). None is built on first use behind a thread-safe guard: under
// the static C++ runtime of the Windows DLL each guard takes a TLS slot and handles that are
// never given back, at every load. And none is destroyed while a later call could reach it:
//   the registry's lock and table pointer are constant-initialised and trivially destroyed,
//     so they work before any dynamic initialisation of the module and after its teardown;
//   the registry's table is made on the first SetText and freed by the module's one teardown
//     at unload (or process exit), which leaves the pointer null: a call after it, from a
//     host's global destroyed later, finds an empty registry instead of a destroyed table;
//   the component is built at load, before any entry function can be called, and has no
//     teardown at all: its destructor is trivial, so none is registered.

namespace zavo
{

namespace
{
detail::RegistryLock g_textRegistryLock;
detail::TextTable* g_textRegistryTable = nullptr; // guarded by g_textRegistryLock
CollaborationCacheComponent g_component;
static_assert(std::is_trivially_destructible_v<detail::RegistryLock>,
              "the registry's lock outlives the module's teardown");
static_assert(std::is_trivially_destructible_v<CollaborationCacheComponent>,
              "the component registers no teardown");

// The module's one teardown: run when the module is unloaded, and at process exit.
class ModuleTeardown
{
public:
    constexpr ModuleTeardown() noexcept = default;
    ModuleTeardown(const ModuleTeardown&) = delete;
    ModuleTeardown& operator=(const ModuleTeardown&) = delete;
    ~ModuleTeardown()
    {
        {
            const std::lock_guard guard(g_textRegistryLock);
            delete g_textRegistryTable;
            g_textRegistryTable = nullptr;
        }
        detail::ReleaseRuntimeOfThisModule();
    }
};
ModuleTeardown g_teardown;
} // namespace

detail::RegistryLock& detail::TextRegistryLock() noexcept
{
    return g_textRegistryLock;
}

detail::TextTable* detail::ExistingTextRegistryTable() noexcept
{
    return g_textRegistryTable;
}

detail::TextTable& detail::TextRegistryTable()
{
    if (g_textRegistryTable == nullptr)
    {
        g_textRegistryTable = std::make_unique<TextTable>().release();
    }
    return *g_textRegistryTable;
}

CollaborationCacheComponent& detail::TheComponent() noexcept
{
    return g_component;
}

} // namespace zavo
