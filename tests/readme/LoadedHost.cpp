// The example of docs/host-boundary.md, compiled and run against the installed package: a
// host that loads the module at run time, as the platform does, and links only the
// platform's interface library. Linux form; on Windows LoadLibraryW and GetProcAddress
// take the place of dlopen and dlsym (platform/loader/ModuleLibrary.cpp has both).
#include "zavo/ICollaborationCacheComponent.h"

#include <dlfcn.h>

#include <cstdio>

// The checks are the example's point: they stay in every build type.
#undef NDEBUG
#include <cassert>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s MODULE_LIBRARY\n", argv[0]);
        return 2;
    }
    const char* modulePath = argv[1];

    void* module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    assert(module != nullptr);
    using EntryFunction = void (*)();
    auto initialize = reinterpret_cast<EntryFunction>(dlsym(module, "InitializeAddin"));
    auto uninitialize = reinterpret_cast<EntryFunction>(dlsym(module, "UnInitializeAddin"));
    assert(initialize != nullptr && uninitialize != nullptr);

    initialize(); // the module registers its component with the interface library
    {
        auto* component = zavo::ICollaborationCacheComponent::GetRegistered();
        zavo::OwnerPtr<zavo::IElementEditPrivilegeManager> privileges =
            component->CreateElementEditPrivilegeManager();
        privileges->Set(zavo::ElementId(8), true);
        zavo::ElementMap<bool> answers;
        bool allEditable = privileges->Get({zavo::ElementId(8), zavo::ElementId(9)}, answers);
        assert(!allEditable && answers.at(zavo::ElementId(9)) == false); // 9 has no entry
    } // every cache destroyed while the module is still loaded: its deleter is module code
    uninitialize();
    assert(zavo::ICollaborationCacheComponent::GetRegistered() == nullptr);
    dlclose(module);
    return 0;
}
