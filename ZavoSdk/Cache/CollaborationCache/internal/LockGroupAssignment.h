#pragma once

#include "CollaborationCache/internal/CompilerHints.h"

#include "zavo/ElementId.h"
#include "zavo/IElementEditPrivilegeManager.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace zavo::detail
{

/// A copy assignment of lock groups in two steps: the constructor makes everything that
/// needs memory and changes nothing, Commit() then puts it in without allocating, so that a
/// cache can assign its other tables in between and still keep all of them when one fails.
/// Onto a target holding the same lock ids, each group keeps its node and lock id and takes
/// the source's list: in its own buffer where that is large enough, else in a copy made
/// first. Onto any other target a copy of the whole source takes the target's place. The
/// target keeps its own buckets either way (the maps compare equal; the order of a walk over
/// them is not the source's). Assigning a map to itself changes nothing.
class LockGroupAssignment
{
public:
    /// Makes the lists that do not fit, or the copy; when an allocation fails, `target` is as
    /// it was and the failure passes on. `target` and `source` outlive this object unchanged
    /// until Commit().
    LockGroupAssignment(ElementLockGroupMap& target, const ElementLockGroupMap& source)
        : m_target(target)
    {
        if (&target == &source)
        {
            return;
        }
        if (target.size() != source.size() || !PlanInPlace(source))
        {
            m_copy.emplace(source);
        }
    }

    /// Puts the source's groups in; once only.
    void Commit() noexcept
    {
        if (m_copy)
        {
            m_target.swap(*m_copy);
            return;
        }
        // The steps' lists sit in nodes spread over the heap: a walk that waits for each
        // in turn waits on memory as long as it copies.
        constexpr std::size_t kPrefetchDistance = 8;
        auto list = m_lists.begin();
        for (std::size_t step = 0; step < m_plan.size(); ++step)
        {
            if (step + kPrefetchDistance < m_plan.size())
            {
                ZAVO_CACHE_PREFETCH(m_plan[step + kPrefetchDistance].first);
                ZAVO_CACHE_PREFETCH(m_plan[step + kPrefetchDistance].second);
            }
            const auto [targetList, sourceList] = m_plan[step];
            if (sourceList != nullptr)
            {
                // Within the capacity: ElementId copies without throwing, nothing allocates.
                targetList->assign(sourceList->begin(), sourceList->end());
            }
            else
            {
                *targetList = std::move(*list);
                ++list;
            }
        }
    }

private:
    using List = std::vector<ElementId>;

    /// Pairs each source group with the target's of the same lock id, walking both maps
    /// together (a target copied from a map with the same history holds its groups in the
    /// same order) and looking a lock id up only where they part. Returns false when a lock id
    /// of the source is not in the target; with the sizes equal, every target group is then
    /// paired exactly once.
    bool PlanInPlace(const ElementLockGroupMap& source)
    {
        m_plan.reserve(source.size());
        auto next = m_target.begin();
        for (const auto& [lockId, sourceList] : source)
        {
            auto group = next;
            ++next;
            if (group->first != lockId)
            {
                group = m_target.find(lockId);
                if (group == m_target.end())
                {
                    return false;
                }
            }
            List& targetList = group->second;
            if (targetList.capacity() >= sourceList.size())
            {
                m_plan.emplace_back(&targetList, &sourceList);
            }
            else
            {
                m_lists.push_back(sourceList);
                m_plan.emplace_back(&targetList, nullptr);
            }
        }
        return true;
    }

    ElementLockGroupMap& m_target;
    /// Each target group's list beside the source list it takes in place, or beside null
    /// where it takes the next of `m_lists`.
    std::vector<std::pair<List*, const List*>> m_plan;
    std::vector<List> m_lists;
    std::optional<ElementLockGroupMap> m_copy;
};

} // namespace zavo::detail
