// The component, as the platform reaches it after InitializeAddin: a create operation with
// the destruction of its owning pointer, and FindRegisteredText from several threads.

#include "Cases.h"
#include "CountedCalls.h"

#include "CollaborationCache/AddinEntry.h"

#include "zavo/ICollaborationCacheComponent.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zavo::bench
{
namespace
{

const ICollaborationCacheComponent& Component()
{
    static const ICollaborationCacheComponent* const component = []
    {
        InitializeAddin();
        return ICollaborationCacheComponent::GetRegistered();
    }();
    return *component;
}

template <class Interface, class Value>
void RegisterCreate(const std::string& key, const std::string& label,
                    OwnerPtr<Interface> (ICollaborationCacheComponent::*create)() const)
{
    DescribeCase(key, label, Target::TwoAllocations);
    AddVariant(key, "empty", 1, variant::kModule, Timing::Loop,
               [create](benchmark::State& state)
               {
                   const ICollaborationCacheComponent& component = Opaque(Component());
                   CountedCalls(state,
                                [&component, create]
                                {
                                    OwnerPtr<Interface> cache = (component.*create)();
                                    benchmark::DoNotOptimize(cache.Get());
                                });
               });
    // The bare container made and destroyed on the heap: what an empty cache holds.
    AddVariant(key, "empty", 1, variant::kBare, Timing::Loop,
               [](benchmark::State& state)
               {
                   CountedCalls(state,
                                []
                                {
                                    auto map = std::make_unique<ElementMap<Value>>();
                                    benchmark::DoNotOptimize(map.get());
                                });
               });
}

/// The bare form of the registry: the same table type under one mutex.
struct BareRegistry
{
    std::mutex mutex;
    std::unordered_map<std::int64_t, std::wstring> table;

    const wchar_t* Find(std::int64_t key)
    {
        const std::lock_guard guard(mutex);
        const auto found = table.find(key);
        return found == table.end() ? nullptr : found->second.c_str();
    }
};

/// One lookup per iteration; each thread asks for keys of its own.
template <class Find> void LookUpTexts(benchmark::State& state, Find find)
{
    std::int64_t textKey = state.thread_index();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(find(textKey));
        textKey += 8;
    }
    SetOperationsPerIteration(state, 1);
}

void RegisterFindRegisteredText(int threads)
{
    const std::string& key = DescribeCase(
        "component.find_text", "FindRegisteredText, n threads (wall ns per lookup)", Target::None);
    AddVariant(key, "threads", static_cast<std::size_t>(threads), variant::kModule, Timing::Loop,
               [](benchmark::State& state)
               {
                   const ICollaborationCacheComponent& component = Opaque(Component());
                   LookUpTexts(state, [&component](std::int64_t textKey)
                               { return component.FindRegisteredText(textKey); });
               })
        ->Threads(threads);
    AddVariant(key, "threads", static_cast<std::size_t>(threads), variant::kBare, Timing::Loop,
               [](benchmark::State& state)
               {
                   static BareRegistry registry;
                   LookUpTexts(state, [](std::int64_t textKey) { return registry.Find(textKey); });
               })
        ->Threads(threads);
}

} // namespace

void RegisterComponentCases()
{
    RegisterCreate<IElementOwnerManager, long long>(
        "create.owner", "CreateElementOwnerManager + destruction",
        &ICollaborationCacheComponent::CreateElementOwnerManager);
    RegisterCreate<IElementOccupantManager, long long>(
        "create.occupant", "CreateElementOccupantManager + destruction",
        &ICollaborationCacheComponent::CreateElementOccupantManager);
    RegisterCreate<IElementVersionManager, int>(
        "create.version", "CreateElementVersionManager + destruction",
        &ICollaborationCacheComponent::CreateElementVersionManager);
    RegisterCreate<IElementEditPrivilegeManager, bool>(
        "create.edit", "CreateElementEditPrivilegeManager + destruction",
        &ICollaborationCacheComponent::CreateElementEditPrivilegeManager);
    for (const int threads : {1, 2, 4, 8})
    {
        RegisterFindRegisteredText(threads);
    }
}

} // namespace zavo::bench
