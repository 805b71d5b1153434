#include "CacheKinds.h"

#include <cstddef>

namespace zavo::host
{

const char* KindName(const AnyCache& cache)
{
    return std::visit([](const auto& owner)
                      { return zavo::CacheDescription<HeldInterface<decltype(owner)>>::kKindName; },
                      cache);
}

std::string InWords(const std::vector<const char*>& names)
{
    std::string words;
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        words += index == 0 ? "" : index + 1 == names.size() ? " and " : ", ";
        words += names[index];
    }
    return words;
}

std::string KindNames()
{
    std::string names;
    for (const char* name : KindNamesWhere([](auto /*kind*/) { return true; }))
    {
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return names;
}

} // namespace zavo::host
