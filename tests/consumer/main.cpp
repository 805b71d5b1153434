// Uses the installed module as a host project linked against it: a cache class directly,
// the component through the add-in entry functions, and MODULE_ID.
#include "CollaborationCache/AddinEntry.h"
#include "CollaborationCache/ElementOwnerManager.h"
#include "CollaborationCache/ModuleId.h"

#include "zavo/ICollaborationCacheComponent.h"

#include <cstdio>

namespace
{

int g_failures = 0;

void Check(bool holds, const char* what)
{
    if (!holds)
    {
        std::printf("consumer: failed: %s\n", what);
        ++g_failures;
    }
}

} // namespace

int main()
{
    zavo::ElementOwnerManager owners;
    owners.Set(zavo::ElementId(42), 7);
    Check(owners.Get(zavo::ElementId(42)) == 7, "an owner cache keeps the owner it was given");

    InitializeAddin();
    const zavo::ICollaborationCacheComponent* component =
        zavo::ICollaborationCacheComponent::GetRegistered();
    Check(component != nullptr, "InitializeAddin registers the component");
    if (component != nullptr)
    {
        auto versions = component->CreateElementVersionManager();
        versions->Set(zavo::ElementId(1), 3);
        Check(versions->Get(zavo::ElementId(1)) == 3, "a version cache from the component works");
        Check(component->FindRegisteredText(1) == nullptr, "the text registry starts empty");
    }
    UnInitializeAddin();
    Check(zavo::ICollaborationCacheComponent::GetRegistered() == nullptr,
          "UnInitializeAddin withdraws the component");

    Check(collaborationcache::MODULE_ID.Data1 == 0x097AD81EU, "MODULE_ID names the module");

    if (g_failures == 0)
    {
        std::printf("consumer: ok\n");
    }
    return g_failures == 0 ? 0 : 1;
}
