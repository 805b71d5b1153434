// The README's first example, compiled and run against the installed package: a host that
// links the module, uses a cache class directly, and then the component through the add-in
// entry functions as the platform would.
#include "CollaborationCache/AddinEntry.h"
#include "CollaborationCache/ElementOwnerManager.h"

#include "zavo/ICollaborationCacheComponent.h"

#include <vector>

// The checks are the example's point: they stay in every build type.
#undef NDEBUG
#include <cassert>

int main()
{
    zavo::ElementOwnerManager owners;
    owners.Set(zavo::ElementId(42), 7);                          // element 42 is owned by 7
    assert(owners.Get(zavo::ElementId(42)) == 7);                // its owner
    assert(owners.Get(7LL) == std::vector{zavo::ElementId(42)}); // reverse lookup
    assert(owners.Get(zavo::ElementId(43)) == -1);               // never set: -1, no warning
    assert(owners.Get(zavo::ElementId(-5)) == -1);               // invalid: -1 and a warning
    owners.Set(zavo::ElementId(42), -1);                         // refused, with a warning
    assert(owners.Get(zavo::ElementId(42)) == 7);

    InitializeAddin(); // registers the module's component
    auto* component = zavo::ICollaborationCacheComponent::GetRegistered();
    zavo::OwnerPtr<zavo::IElementVersionManager> versions =
        component->CreateElementVersionManager(); // a new, empty cache per call
    versions->Set(zavo::ElementId(1), 3);
    assert(versions->Get(zavo::ElementId(1)) == 3);
    assert(component->FindRegisteredText(1) == nullptr); // the text registry starts empty
    versions.Reset();    // destroyed through its deleter, which is module code
    UnInitializeAddin(); // caches made before stay usable until destroyed
    return 0;
}
