// The component's create operations, as the platform reaches them after InitializeAddin,
// each with the destruction of its owning pointer, beside the bare container made and
// destroyed on the heap: what an empty cache holds.

#include "Suite.h"

#include "CollaborationCache/AddinEntry.h"

#include "zavo/ICollaborationCacheComponent.h"

namespace zavo::bench
{
namespace
{

// Both runs repeat their operation this many times per block, and RunPaired gets the same number
// as its operation count, so the counters come out per create-and-destroy pair.
constexpr int kCreatesPerBlock = 1000;

const ICollaborationCacheComponent& Component()
{
    // The initializer runs on the first call alone and later calls reuse the pointer.
    // InitializeAddin has to come before GetRegistered, whose result is dereferenced below.
    static const ICollaborationCacheComponent* const component = []
    {
        InitializeAddin();
        return ICollaborationCacheComponent::GetRegistered();
    }();
    return *component;
}

// `Value` is the mapped type of the bare map. It can't be deduced from `create`, so callers name
// it and must match it to the cache's own value type.
template <class Interface, class Value>
void RegisterCreate(const char* name,
                    OwnerPtr<Interface> (ICollaborationCacheComponent::*create)() const)
{
    // `create` is captured by value because the benchmark body runs after this function has
    // returned.
    benchmark::RegisterBenchmark(
        name,
        [create](benchmark::State& state)
        {
            const ICollaborationCacheComponent& component = Opaque(Component());
            // Wraps one operation in a timed block. Both runs go through this same loop, so its
            // overhead falls on each alike; `once` is copied because the block outlives the
            // parameter.
            auto repeat = [](auto once)
            {
                return [once]
                {
                    return TimeOnce(
                        NoPreparation,
                        [once](Nothing)
                        {
                            for (int index = 0; index < kCreatesPerBlock; ++index)
                            {
                                once();
                            }
                        },
                        NoCleanUp);
                };
            };
            RunPaired(state, kCreatesPerBlock,
                      {{run::kModule, repeat(
                                          [&component, create]
                                          {
                                              // The owning pointer goes out of scope at the end of
                                              // each call, which puts the destruction inside the
                                              // timed loop.
                                              OwnerPtr<Interface> cache = (component.*create)();
                                              benchmark::DoNotOptimize(cache.Get());
                                          })},
                       {run::kBare, repeat(
                                        []
                                        {
                                            // Handing the pointer to DoNotOptimize keeps the
                                            // compiler from dropping the paired allocation and
                                            // release.
                                            auto map = std::make_unique<ElementMap<Value>>();
                                            benchmark::DoNotOptimize(map.get());
                                        })}});
        })
        ->UseManualTime()
        ->Unit(benchmark::kNanosecond);
}

} // namespace

void RegisterComponentCases()
{
    RegisterCreate<IElementOwnerManager, long long>(
        "create_and_destroy.owner_cache", &ICollaborationCacheComponent::CreateElementOwnerManager);
    RegisterCreate<IElementOccupantManager, long long>(
        "create_and_destroy.occupant_cache",
        &ICollaborationCacheComponent::CreateElementOccupantManager);
    RegisterCreate<IElementVersionManager, int>(
        "create_and_destroy.version_cache",
        &ICollaborationCacheComponent::CreateElementVersionManager);
    RegisterCreate<IElementEditPrivilegeManager, bool>(
        "create_and_destroy.edit_privilege_cache",
        &ICollaborationCacheComponent::CreateElementEditPrivilegeManager);
}

} // namespace zavo::bench
