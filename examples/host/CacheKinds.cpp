/*
 * Gives the names of cache kinds for messages: of the kind a cache holds, or of several joined
 * into one text.
 */
#include "CacheKinds.h"

#include <cstddef>

namespace zavo::host
{

const char* KindName(const AnyCache& cache)
{
    return std::visit(
        [](const auto& owner)
        { return zavo::kinds::CacheDescription<HeldInterface<decltype(owner)>>::kKindName; },
        cache);
}

namespace
{
/// Joins `names` with `lastSeparator` before the last and ", " between the others.
std::string Joined(const std::vector<const char*>& names, const char* lastSeparator)
{
    std::string joined;
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        // With " and " three names become "a, b and c". One name stands alone, and an empty list
        // gives an empty string.
        joined += index == 0 ? "" : index + 1 == names.size() ? lastSeparator : ", ";
        joined += names[index];
    }
    return joined;
}
} // namespace

std::string InWords(const std::vector<const char*>& names)
{
    return Joined(names, " and ");
}

std::string KindNames()
{
    // The predicate accepts every kind, and the last separator is a comma too.
    return Joined(KindNamesWhere([](auto /*kind*/) { return true; }), ", ");
}

} // namespace zavo::host
