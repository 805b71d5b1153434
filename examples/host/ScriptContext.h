#pragma once

#include "CacheKinds.h"
#include "ScriptArguments.h"

#include "CollaborationCache/ModuleGuid.h"
#include "zavo/ICollaborationCacheComponent.h"

#include <map>
#include <ostream>
#include <span>
#include <string>

namespace zavo::host
{

/// What the commands of a script work on: the registered component, the caches made
/// through it by name, and where results go.
struct ScriptContext
{
    const zavo::ICollaborationCacheComponent& component;
    const collaborationcache::GUID& moduleId;
    std::ostream& out;
    std::map<std::string, AnyCache> caches;

    /// Returns the cache named `name`; throws ScriptError when there is none.
    AnyCache& CacheNamed(const std::string& name);
};

/// One command of the script language.
struct ScriptCommand
{
    const char* name;
    const char* usage;
    const char* summary;
    void (*run)(ScriptContext& context, ScriptArguments& arguments);
};

/// Returns the commands that make, copy, list and destroy caches, and those of the module
/// itself.
std::span<const ScriptCommand> ModuleCommands();

/// Returns the commands that call the operations of one cache.
std::span<const ScriptCommand> CacheCommands();

} // namespace zavo::host
