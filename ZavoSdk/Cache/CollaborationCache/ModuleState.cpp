#include "CollaborationCache/internal/ModuleState.h"

#include "CollaborationCache/internal/CollaborationCacheComponent.h"

#include <type_traits>

// Every object the module builds at load is defined here, in this one translation unit,
// because only within one translation unit does the language fix the order: dynamic
// initialisation follows the order of definition, and teardown runs in the reverse order
// of construction. Spread over several translation units, the order would be whatever the
// linker made of them. So, by construction:
//   load:   the registry's lock, then the registry's empty table, then the component;
//   unload: the table (releasing every text still stored), then the lock.
// Where the lock is a std::mutex it is even constant-initialised, before any dynamic
// initialisation. The component has no teardown at all: its destructor is trivial, so none
// is registered.
// Nothing in the module uses these objects during static initialisation or teardown.

namespace zavo
{

namespace
{
detail::RegistryLock g_textRegistryLock;
detail::TextTable g_textRegistryTable;
CollaborationCacheComponent g_component;
static_assert(std::is_trivially_destructible_v<CollaborationCacheComponent>,
              "the component registers no teardown");
} // namespace

detail::RegistryLock& detail::TextRegistryLock() noexcept
{
    return g_textRegistryLock;
}

detail::TextTable& detail::TextRegistryTable() noexcept
{
    return g_textRegistryTable;
}

CollaborationCacheComponent& detail::TheComponent() noexcept
{
    return g_component;
}

} // namespace zavo
