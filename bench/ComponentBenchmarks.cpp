// The component's create operations, as the platform reaches them after InitializeAddin,
// each with the destruction of its owning pointer, beside the bare container made and
// destroyed on the heap: what an empty cache holds.

#include "Suite.h"

#include "CollaborationCache/AddinEntry.h"

#include "zavo/ICollaborationCacheComponent.h"

#include <type_traits>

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

/// Registers "create_and_destroy.<kind>_cache": the kind's create operation and the
/// destruction of its owning pointer, beside a bare map made and destroyed on the heap.
template <class Interface> void RegisterCreate()
{
    using Value = kinds::CacheValue<Interface>;
    constexpr auto create = kinds::CacheDescription<Interface>::kCreate;
    benchmark::RegisterBenchmark(
        CacheFamily<Interface>("create_and_destroy.").c_str(),
        [](benchmark::State& state)
        {
            const ICollaborationCacheComponent& component = Opaque(Component());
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
                                          [&component]
                                          {
                                              OwnerPtr<Interface> cache = (component.*create)();
                                              benchmark::DoNotOptimize(cache.Get());
                                          })},
                       {run::kBare, repeat(
                                        []
                                        {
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
    kinds::ForEachType<kinds::CacheInterfaces>([]<class Interface>(std::type_identity<Interface>)
                                               { RegisterCreate<Interface>(); });
}

} // namespace zavo::bench
