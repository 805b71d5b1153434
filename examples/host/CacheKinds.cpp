#include "CacheKinds.h"

namespace zavo::host
{

const char* KindName(const AnyCache& cache)
{
    return std::visit(
        [](const auto& owner) { return CacheKind<InterfaceOf<decltype(owner)>>::kName; }, cache);
}

std::string KindNames()
{
    std::string names;
    [&names]<class... Interfaces>(zavo::TypeList<Interfaces...>) {
        ((names += (names.empty() ? "" : ", ") + std::string(CacheKind<Interfaces>::kName)), ...);
    }(zavo::CacheInterfaces{});
    return names;
}

} // namespace zavo::host
