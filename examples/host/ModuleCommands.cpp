// The commands that make, copy, list and destroy caches through the component, and those
// that read what the module itself offers.
#include "ResultText.h"
#include "ScriptContext.h"

#include <array>
#include <cctype>
#include <optional>
#include <type_traits>
#include <utility>

namespace zavo::host
{

// The reference points into a std::map entry, so it stays valid while other caches are added and
// ends only when this entry is erased. Copy relies on that to keep its source.
AnyCache& ScriptContext::CacheNamed(const std::string& name)
{
    const auto found = caches.find(name);
    if (found == caches.end())
    {
        throw ScriptError("no cache named '" + name + "'");
    }
    return found->second;
}

namespace
{

// Tests for empty first, so name[0] exists when it is read. The casts are needed because passing a
// negative char to isalpha or isalnum is undefined. "a-1" and "_x" pass; "1a" and "-a" fail on
// their first character.
bool IsCacheName(const std::string& name)
{
    if (name.empty() || (std::isalpha(static_cast<unsigned char>(name[0])) == 0 && name[0] != '_'))
    {
        return false;
    }
    for (const char c : name)
    {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_' && c != '-')
        {
            return false;
        }
    }
    return true;
}

/// Takes the name for a new cache: well formed and not in use yet.
std::string NextNewName(ScriptContext& context, ScriptArguments& arguments, const char* what)
{
    std::string name = arguments.Next(what);
    if (!IsCacheName(name))
    {
        throw arguments.Error("'" + name + "' is no cache name: a letter or _, then letters, " +
                              "digits, _ or -");
    }
    // Rejecting a used name here means the later emplace finds no duplicate, which it would drop
    // together with the new cache.
    if (context.caches.contains(name))
    {
        throw arguments.Error("a cache named '" + name + "' exists already");
    }
    return name;
}

AnyCache CreateOfKind(const zavo::ICollaborationCacheComponent& component, const std::string& kind,
                      const ScriptArguments& arguments)
{
    std::optional<AnyCache> created;
    [&]<class... Interfaces>(zavo::kinds::TypeList<Interfaces...>)
    {
        // The fold over || stops at the first kind whose name matches: for "version", the kinds
        // listed before it compare false, version is created, and later kinds are not tried. The
        // comma's true makes a match count whatever the assignment yields.
        static_cast<void>((
            (kind == zavo::kinds::CacheDescription<Interfaces>::kKindName &&
             (created = (component.*zavo::kinds::CacheDescription<Interfaces>::kCreate)(), true)) ||
            ...));
    }(zavo::kinds::CacheInterfaces{});
    if (created)
    {
        return std::move(*created);
    }
    throw arguments.Error("unknown kind '" + kind + "'; the kinds are " + KindNames());
}

void Create(ScriptContext& context, ScriptArguments& arguments)
{
    const std::string kind = arguments.Next("KIND");
    const std::string name = NextNewName(context, arguments, "NAME");
    // Runs before the component is called, so a surplus word fails with nothing created.
    arguments.End();
    AnyCache cache = CreateOfKind(context.component, kind, arguments);
    // KindName has to read the cache before the next statement moves it into the map.
    context.out << "created " << KindName(cache) << " cache " << name << '\n';
    context.caches.emplace(name, std::move(cache));
}

void Destroy(ScriptContext& context, ScriptArguments& arguments)
{
    const std::string name = arguments.Next("NAME");
    arguments.End();
    // Called only for its throw: erase on an unknown name would do nothing and the command would
    // report success.
    context.CacheNamed(name);
    context.caches.erase(name);
    context.out << "destroyed " << name << '\n';
}

// A host sees only the interfaces, which have no copy operation; so a copy is a new cache
// from the component given the whole content of the other.
void Copy(ScriptContext& context, ScriptArguments& arguments)
{
    const std::string sourceName = arguments.Next("NAME");
    AnyCache& source = context.CacheNamed(sourceName);
    // Since the source is already in the map, "copy a a" fails here, and source and copy are two
    // different caches.
    const std::string name = NextNewName(context, arguments, "NEWNAME");
    arguments.End();
    // std::visit needs one result type for all alternatives, hence the explicit AnyCache.
    AnyCache copy = std::visit(
        [&](const auto& owner) -> AnyCache
        {
            using Interface = HeldInterface<decltype(owner)>;
            // Creating by the interface's own kind name yields the variant alternative that
            // std::get asks for; another one would throw std::bad_variant_access.
            auto made = std::get<zavo::OwnerPtr<Interface>>(CreateOfKind(
                context.component, zavo::kinds::CacheDescription<Interface>::kKindName, arguments));
            // as_const has the source read through the const GetAll, while the non-const one on
            // the new cache gives the target to assign.
            made->GetAll() = std::as_const(*owner).GetAll();
            // For kinds without lock groups this branch is discarded at compile time, so their
            // interfaces need no lock operations.
            if constexpr (zavo::kinds::CacheDescription<Interface>::kLockGroups)
            {
                for (const auto& [lockId, ids] : owner->GetAllElementsLock())
                {
                    made->SetElementsLock(lockId, ids);
                }
            }
            return made;
        },
        source);
    context.out << "copied " << sourceName << " into new " << KindName(copy) << " cache " << name
                << '\n';
    // Stored only once filled, so an exception while copying leaves the map as it was.
    context.caches.emplace(name, std::move(copy));
}

void Caches(ScriptContext& context, ScriptArguments& arguments)
{
    arguments.End();
    if (context.caches.empty())
    {
        context.out << "no caches\n";
    }
    // The map iterates in byte order of the names, so "B" comes before "a".
    for (const auto& [name, cache] : context.caches)
    {
        context.out << name << ": " << KindName(cache) << '\n';
    }
}

void Text(ScriptContext& context, ScriptArguments& arguments)
{
    const std::int64_t key = ParseInt64(arguments.Next("KEY"), "KEY");
    arguments.End();
    context.out << TextOrNull(context.component.FindRegisteredText(key)) << '\n';
}

void ModuleId(ScriptContext& context, ScriptArguments& arguments)
{
    arguments.End();
    context.out << GuidText(context.moduleId) << '\n';
}

// The order here is also the order in the --help text, and each usage string is what argument
// errors show.
constexpr std::array kModuleCommands = {
    ScriptCommand{"create", "create KIND NAME", "a new cache from the component's Create operation",
                  Create},
    ScriptCommand{"destroy", "destroy NAME", "destroys the cache through its deleter", Destroy},
    ScriptCommand{"copy", "copy NAME NEWNAME", "a new cache of NAME's kind with all NAME holds",
                  Copy},
    ScriptCommand{"caches", "caches", "the caches not destroyed yet, by name", Caches},
    ScriptCommand{"text", "text KEY", "FindRegisteredText(KEY): the text, or null", Text},
    ScriptCommand{"module-id", "module-id", "the MODULE_ID that the module exports", ModuleId},
};

} // namespace

std::span<const ScriptCommand> ModuleCommands()
{
    // The span refers to an array with static storage, so callers may keep pointers to its
    // commands.
    return kModuleCommands;
}

} // namespace zavo::host
