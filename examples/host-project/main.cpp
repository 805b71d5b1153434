#include "CollaborationCache/AddinEntry.h"
#include "CollaborationCache/ElementOwnerManager.h"

#include "zavo/DebugMessageMgr.h"
#include "zavo/ICollaborationCacheComponent.h"

#include <cstdio>

struct CountingSink final : zavo::IDebugWarningSink // counts warnings instead of printing them
{
    void OnDebugWarning(const zavo::DebugWarning&) override { ++count; }
    int count = 0;
};

int main()
{
    zavo::ElementOwnerManager owners;                    // a cache used directly
    owners.Set(zavo::ElementId(42), 7);                  // element 42 is owned by 7
    long long owner = owners.Get(zavo::ElementId(42));   // 7
    long long invalid = owners.Get(zavo::ElementId(-5)); // -1, and a warning on stderr

    InitializeAddin(); // registers the module's component, as the platform does
    CountingSink sink;
    zavo::DebugMessageMgr::InstallSink(&sink);
    auto* component = zavo::ICollaborationCacheComponent::GetRegistered();
    zavo::OwnerPtr<zavo::IElementVersionManager> versions =
        component->CreateElementVersionManager(); // a new, empty cache
    versions->Set(zavo::ElementId(1), 3);
    versions->Set(zavo::ElementId(-1), 3); // refused: a warning to the sink
    std::printf("owner %lld, invalid %lld, version %d, warnings %d\n", owner, invalid,
                versions->Get(zavo::ElementId(1)), sink.count);
    versions.Reset(); // destroyed by module code: before UnInitializeAddin
    zavo::DebugMessageMgr::InstallSink(nullptr);
    UnInitializeAddin();
    return owner == 7 && invalid == -1 && sink.count == 1 ? 0 : 1;
}
