#pragma once

#include "ModuleLibrary.h"
#include "ModuleSymbols.h"

#include "zavo/ICollaborationCacheComponent.h"

#include <filesystem>

namespace zavo::loader
{

/// What the platform does with an add-in: load the module by path, find its entry
/// functions and MODULE_ID by name, call InitializeAddin and take the component it
/// registered. Ending the session calls UnInitializeAddin and unloads the module, so every
/// cache made through the component must be destroyed before.
class AddinSession
{
public:
    /// Throws std::runtime_error naming what is missing when the library cannot be loaded,
    /// lacks an export, or registers no component.
    explicit AddinSession(const std::filesystem::path& modulePath);
    ~AddinSession();
    AddinSession(const AddinSession&) = delete;
    AddinSession& operator=(const AddinSession&) = delete;

    /// Returns the component InitializeAddin registered; throws std::logic_error after End(),
    /// when there is none.
    const zavo::ICollaborationCacheComponent& Component() const;
    /// Returns MODULE_ID as the caller's type of it: the platform finds the identifier by
    /// name and knows it only as sixteen bytes; the module's header names their layout.
    template <class Guid> const Guid& ModuleId() const noexcept
    {
        static_assert(sizeof(Guid) == 16, "a module identifier is sixteen bytes");
        return *static_cast<const Guid*>(m_moduleId);
    }

    /// Calls UnInitializeAddin, then unloads the module; done once, by the first call or the
    /// destructor.
    void End() noexcept;

private:
    ModuleLibrary m_library;
    AddinEntryFunction m_unInitialize = nullptr;
    const void* m_moduleId = nullptr;
    const zavo::ICollaborationCacheComponent* m_component = nullptr;
};

} // namespace zavo::loader
