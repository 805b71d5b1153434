#include "CacheKinds.h"

namespace zavo::host
{

const char* KindName(const AnyCache& cache)
{
    return std::visit([](const auto& owner)
                      { return zavo::CacheDescription<HeldInterface<decltype(owner)>>::kKindName; },
                      cache);
}

std::string KindNames()
{
    std::string names;
    [&names]<class... Interfaces>(zavo::TypeList<Interfaces...>)
    {
        ((names +=
          (names.empty() ? "" : ", ") + std::string(zavo::CacheDescription<Interfaces>::kKindName)),
         ...);
    }(zavo::CacheInterfaces{});
    return names;
}

} // namespace zavo::host
