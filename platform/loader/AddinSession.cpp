#include "AddinSession.h"

#include "Utf8Path.h"

#include <stdexcept>
#include <string>

namespace zavo::loader
{

namespace
{

template <class Pointer>
Pointer Required(Pointer pointer, const std::filesystem::path& path, const char* name)
{
    if (pointer == nullptr)
    {
        throw std::runtime_error(Utf8Text(path.filename()) + " exports no " + name +
                                 "; is it the CollaborationCache module?");
    }
    return pointer;
}

} // namespace

AddinSession::AddinSession(const std::filesystem::path& modulePath) : m_library(modulePath)
{
    // All exports are resolved before initialize runs, so a missing one throws with only the
    // library to unload.
    const auto initialize =
        Required(m_library.FunctionNamed<AddinEntryFunction>(kInitializeAddinSymbol), modulePath,
                 kInitializeAddinSymbol);
    m_unInitialize = Required(m_library.FunctionNamed<AddinEntryFunction>(kUnInitializeAddinSymbol),
                              modulePath, kUnInitializeAddinSymbol);
    m_moduleId = Required(m_library.Symbol(kModuleIdSymbol), modulePath, "MODULE_ID");

    initialize();
    m_component = zavo::ICollaborationCacheComponent::GetRegistered();
    if (m_component == nullptr)
    {
        // The destructor does not run when the constructor throws, so initialize is undone here;
        // m_library's own destructor then unloads the module.
        m_unInitialize();
        throw std::runtime_error(Utf8Text(modulePath.filename()) +
                                 ": InitializeAddin registered no component");
    }
}

const zavo::ICollaborationCacheComponent& AddinSession::Component() const
{
    if (m_component == nullptr)
    {
        throw std::logic_error("the add-in session has ended: it has no component");
    }
    return *m_component;
}

AddinSession::~AddinSession()
{
    End();
}

void AddinSession::End() noexcept
{
    if (m_unInitialize != nullptr)
    {
        // Must come before Close, as the function lives in the module; nulling the pointer makes a
        // second End skip it.
        m_unInitialize();
        m_unInitialize = nullptr;
        m_component = nullptr;
    }
    m_library.Close();
}

} // namespace zavo::loader
