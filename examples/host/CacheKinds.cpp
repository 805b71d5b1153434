#include "CacheKinds.h"

namespace collabcache_host
{

const char* KindName(const AnyCache& cache)
{
    return std::visit(
        [](const auto& owner) { return CacheKind<InterfaceOf<decltype(owner)>>::kName; }, cache);
}

std::string KindNames()
{
    std::string names;
    for (const char* name : {CacheKind<zavo::IElementOwnerManager>::kName,
                             CacheKind<zavo::IElementOccupantManager>::kName,
                             CacheKind<zavo::IElementVersionManager>::kName,
                             CacheKind<zavo::IElementEditPrivilegeManager>::kName})
    {
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return names;
}

} // namespace collabcache_host
