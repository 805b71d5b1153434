#pragma once

/// \file
/// The functions through which the platform starts and stops the add-in. They have C
/// linkage, so a host that loads the module at run time finds them by these plain names.

#include "zavo/HostBuildCheck.h"

#include "CollaborationCache/CollaborationCacheExport.h"

extern "C"
{
    /// Registers the module's component with the collaboration-cache interface library.
    /// Call once after loading the module.
    COLLABORATION_CACHE_EXPORT void InitializeAddin();

    /// Withdraws the registration: whatever component is registered, this module's or not
    /// (the platform's Unregister names none), so one module copy registers at a time and
    /// the last UnInitializeAddin wins. Caches made before stay usable, but each must be
    /// destroyed before the module is unloaded: they and their deleters are module code.
    COLLABORATION_CACHE_EXPORT void UnInitializeAddin();
}
