// The lock groups of the edit-privilege cache: a group replaced by another list of the same
// length, beside the ABI floor's and the bare insert_or_assign on a map of the same groups; and a
// copy assignment of a cache with a group per entry onto one with as many other groups, beside the
// bare assignment of its two maps.

#include "Suite.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zavo::bench
{
namespace
{

constexpr std::size_t kIdsPerGroup = 4;
constexpr std::size_t kReplacementsPerBlock = 1024;

std::wstring LockIdOf(std::size_t group)
{
    return L"lock " + std::to_wstring(group);
}

/// The ids of group `group`, `variant` telling apart lists of the same length.
std::vector<ElementId> GroupOf(const std::vector<ElementId>& ids, std::size_t group,
                               std::size_t variant)
{
    std::vector<ElementId> elements;
    for (std::size_t index = 0; index < kIdsPerGroup; ++index)
    {
        elements.push_back(ids[(group + index + variant) % ids.size()]);
    }
    return elements;
}

/// One group per stored id, in a cache and in a bare map; each block replaces the next
/// groups with their other list, the next block puts the first back.
PairedCase ReplaceGroup(Workload& workload)
{
    const std::vector<ElementId>& ids = workload.Ids();
    auto cache = std::make_shared<ElementEditPrivilegeManager>();
    std::shared_ptr<IElementEditPrivilegeManager> floor = MakeFloor<IElementEditPrivilegeManager>();
    auto map = std::make_shared<ElementLockGroupMap>();
    auto lockIds = std::make_shared<std::vector<std::wstring>>();
    auto lists = std::make_shared<std::vector<std::vector<ElementId>>>();
    for (std::size_t group = 0; group < ids.size(); ++group)
    {
        lockIds->push_back(LockIdOf(group));
        cache->SetElementsLock(lockIds->back(), GroupOf(ids, group, 0));
        floor->SetElementsLock(lockIds->back(), GroupOf(ids, group, 0));
        map->insert_or_assign(lockIds->back(), GroupOf(ids, group, 0));
    }
    for (std::size_t variant = 0; variant < 2; ++variant)
    {
        lists->push_back(GroupOf(ids, 0, variant + 1));
    }
    const std::size_t perBlock = std::min(kReplacementsPerBlock, ids.size());
    auto block = [lockIds, lists, perBlock](auto replace)
    {
        auto cursor = std::make_shared<std::size_t>(0);
        return [lockIds, lists, perBlock, cursor, replace]
        {
            const std::size_t first = *cursor;
            const std::vector<ElementId>& list = (*lists)[(first / lockIds->size()) % 2];
            *cursor = first + perBlock;
            return TimeOnce(
                NoPreparation,
                [&](Nothing)
                {
                    for (std::size_t index = first; index < first + perBlock; ++index)
                    {
                        replace((*lockIds)[index % lockIds->size()], list);
                    }
                },
                NoCleanUp);
        };
    };
    auto through = [block](std::shared_ptr<IElementEditPrivilegeManager> face)
    {
        return block([face](const std::wstring& lockId, const std::vector<ElementId>& list)
                     { Opaque(*face).SetElementsLock(lockId, list); });
    };
    return {static_cast<double>(perBlock),
            {{run::kModule, through(cache)},
             {run::kFloor, through(floor)},
             {run::kBare, block(
                              [map](const std::wstring& lockId, const std::vector<ElementId>& list)
                              {
                                  Opaque(*map).insert_or_assign(lockId, list);
                                  KeepObject(*map);
                              })}}};
}

/// `target = source` for caches holding one group per stored id, the target's groups under
/// the same names with other lists and put back, untimed, before each block; the bare run
/// assigns the same two maps.
PairedCase CopyAssignGroups(Workload& workload)
{
    const std::vector<ElementId>& ids = workload.Ids();
    auto source = std::make_shared<ElementEditPrivilegeManager>();
    auto start = std::make_shared<ElementEditPrivilegeManager>();
    for (std::size_t group = 0; group < ids.size(); ++group)
    {
        source->SetElementsLock(LockIdOf(group), GroupOf(ids, group, 0));
        start->SetElementsLock(LockIdOf(group), GroupOf(ids, group, 1));
    }
    auto cache = std::make_shared<ElementEditPrivilegeManager>(*start);
    struct Maps
    {
        ElementMap<bool> flags;
        ElementLockGroupMap groups;
    };
    // The bare run reads the very tables the module's does, and its target is copied as the
    // module's is: a walk's time depends on where the nodes sit.
    auto startMaps = std::make_shared<Maps>(Maps{start->GetAll(), start->GetAllElementsLock()});
    auto maps = std::make_shared<Maps>(*startMaps);
    return {static_cast<double>(ids.size()),
            {{run::kModule,
              [source, start, cache]
              {
                  return TimeOnce(
                      [&]
                      {
                          *cache = *start;
                          return Nothing{};
                      },
                      [&](Nothing) { Opaque(*cache) = Opaque(*source); }, NoCleanUp);
              }},
             {run::kBare, [source, startMaps, maps]
              {
                  return TimeOnce(
                      [&]
                      {
                          *maps = *startMaps;
                          return Nothing{};
                      },
                      [&](Nothing)
                      {
                          Maps& target = Opaque(*maps);
                          target.flags = source->GetAll();
                          target.groups = source->GetAllElementsLock();
                          KeepObject(target);
                      },
                      NoCleanUp);
              }}}};
}

} // namespace

void RegisterLockGroupCases(const SuiteSizes& sizes)
{
    AddFamily("set_elements_lock.replacing_a_group", sizes, sizes.largestBatch, &ReplaceGroup);
    AddFamily("copy_assignment.edit_privilege_cache_lock_groups.onto_as_many", sizes,
              sizes.largestBatch, &CopyAssignGroups);
}

} // namespace zavo::bench
