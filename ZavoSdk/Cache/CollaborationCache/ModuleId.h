#pragma once

/// \file
/// The exported identifier of the module.

#include "zavo/HostBuildCheck.h"

#include "CollaborationCache/CollaborationCacheExport.h"
#include "CollaborationCache/ModuleGuid.h"

namespace collaborationcache
{

/// Names this module: {097AD81E-7DA2-4C1C-A356-5DABFCFF56E0}. Exported for the host;
/// nothing in the module reads it.
COLLABORATION_CACHE_EXPORT extern const GUID MODULE_ID;

} // namespace collaborationcache
