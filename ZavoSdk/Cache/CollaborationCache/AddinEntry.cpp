#include "CollaborationCache/AddinEntry.h"

#include "CollaborationCache/internal/CollaborationCacheComponent.h"
#include "CollaborationCache/internal/ModuleState.h"

// Register's answer, the component registered before, is of no use to the module, so
// InitializeAddin returns nothing.
extern "C" void InitializeAddin()
{
    zavo::ICollaborationCacheComponent::Register(&zavo::detail::TheComponent());
}

extern "C" void UnInitializeAddin()
{
    zavo::ICollaborationCacheComponent::Unregister();
}
