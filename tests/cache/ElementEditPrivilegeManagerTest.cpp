// The edit-privilege cache: lock groups kept apart from the flags. Its filling batch Get and
// the all-editable answer it gives are tested with the other kinds' in
// suites/FillingGetTest.cpp.
#include "CacheTraits.h"
#include "WarningSinks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zavo::testing
{
namespace
{

// Exercises the edit-privilege cache, which holds a flag per element and, apart from those, lists
// of element ids under a lock id. Calls go mostly through the interface reference `api`, bound to
// `cache`; the copy tests also use the class itself. The capture is declared before the cache, so
// it is in place when the cache is built and outlives it. The last test uses a counting subclass
// to change the groups in the middle of a batch call.
class ElementEditPrivilegeManagerTest : public ::testing::Test
{
protected:
    WarningCapture warnings;
    ElementEditPrivilegeManager cache;
    IElementEditPrivilegeManager& api = cache;
};

TEST_F(ElementEditPrivilegeManagerTest, FalseIsStoredAsAnEntry)
{
    api.Set(ElementId(7), true);
    EXPECT_TRUE(api.Get(ElementId(7)));
    api.Set(ElementId(7), false);
    EXPECT_FALSE(api.Get(ElementId(7)));
    // Get also answers false for an element without an entry, so only GetAll shows that the false
    // was stored.
    EXPECT_EQ(api.GetAll(), (ElementMap<bool>{{ElementId(7), false}}));
}

TEST_F(ElementEditPrivilegeManagerTest, LockGroupsHoldListsExactlyAsLastGiven)
{
    api.SetElementsLock(L"A", Ids({7, 8}));
    api.SetElementsLock(L"B", Ids({5, -1, 5}));
    // One list serves several calls, which shows that each call replaces its content and does not
    // append: {7, 8} is gone when B is read.
    std::vector<ElementId> elements;
    api.GetElementIdsByLockId(L"A", elements);
    EXPECT_EQ(elements, Ids({7, 8}));
    api.GetElementIdsByLockId(L"B", elements);
    EXPECT_EQ(elements, Ids({5, -1, 5})) << "duplicates and invalid ids are kept";

    api.SetElementsLock(L"A", Ids({9}));
    api.GetElementIdsByLockId(L"A", elements);
    EXPECT_EQ(elements, Ids({9})) << "a new list replaces the old one";
    EXPECT_TRUE(warnings.Warnings().empty());
}

TEST_F(ElementEditPrivilegeManagerTest, EmptyLockIdsAndEmptyListsMakeNoGroup)
{
    api.SetElementsLock(L"A", Ids({7}));
    // An empty list is ignored: it neither empties nor removes the group A set just before.
    api.SetElementsLock(L"A", {});
    api.SetElementsLock(L"", Ids({1}));
    api.DeleteElementsLock(L"");
    api.DeleteElementsLock(L"missing");
    EXPECT_EQ(api.GetAllElementsLock(), (ElementLockGroupMap{{L"A", Ids({7})}}));

    for (const wchar_t* lockId : {L"", L"missing"})
    {
        std::vector<ElementId> elements = Ids({1, 2});
        // Filled beforehand, so that a call which finds no group and leaves the list alone would
        // be noticed.
        api.GetElementIdsByLockId(lockId, elements);
        EXPECT_TRUE(elements.empty()) << "the caller's list is emptied first";
    }
}

TEST_F(ElementEditPrivilegeManagerTest, LockIdsAreComparedExactlyCodeUnitByCodeUnit)
{
    // U+1F512 lies outside the Basic Multilingual Plane: a surrogate pair where wchar_t has
    // 16 bits, one code unit where it has 32.
    const std::wstring lock = L"\U0001F512\u9501";
    // Differs from `lock` in the last code unit only, so a comparison that stopped after the first
    // character would merge the two.
    const std::wstring lockWithOtherEnd = L"\U0001F512\u9500";
    api.SetElementsLock(L"a", Ids({1}));
    api.SetElementsLock(L"A", Ids({2}));
    api.SetElementsLock(lock, Ids({3}));
    api.SetElementsLock(lockWithOtherEnd, Ids({4}));
    api.SetElementsLock(lock + L" ", Ids({5}));
    EXPECT_EQ(api.GetAllElementsLock().size(), 5U);

    std::vector<ElementId> elements;
    api.GetElementIdsByLockId(lock, elements);
    EXPECT_EQ(elements, Ids({3}));
    // Removing "A" must leave "a", which differs from it only in case.
    api.DeleteElementsLock(L"A");
    api.GetElementIdsByLockId(L"a", elements);
    EXPECT_EQ(elements, Ids({1}));
    EXPECT_EQ(api.GetAllElementsLock().count(L"A"), 0U);
}

TEST_F(ElementEditPrivilegeManagerTest, FlagsAndLockGroupsAreIndependent)
{
    api.Set(ElementId(7), true);
    api.SetElementsLock(L"A", Ids({7}));
    // Taken once and read after each change below, so the same reference has to show every later
    // state of the groups, even after all of them were deleted.
    const ElementLockGroupMap& groups = api.GetAllElementsLock();

    api.Delete(ElementId(7));
    EXPECT_FALSE(api.Get(ElementId(7)));
    EXPECT_EQ(groups.at(L"A"), Ids({7})) << "Delete leaves the element in its groups";

    api.Set(ElementId(8), true);
    api.Clear();
    EXPECT_TRUE(api.GetAll().empty());
    EXPECT_EQ(groups.size(), 1U) << "Clear leaves the groups";

    api.Set(ElementId(8), true);
    api.DeleteAllElementsLock();
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(api.GetAll(), (ElementMap<bool>{{ElementId(8), true}}));

    api.SetElementsLock(L"B", Ids({1}));
    EXPECT_EQ(groups.at(L"B"), Ids({1})) << "the reference is live";
}

TEST_F(ElementEditPrivilegeManagerTest, CopiesCarryLockGroupsAndShareNothing)
{
    api.Set(ElementId(7), true);
    api.SetElementsLock(L"A", Ids({7, 8}));
    ElementEditPrivilegeManager copy(cache);
    // The copy's group and the original's flag are changed, so sharing in either direction would
    // show.
    copy.SetElementsLock(L"A", Ids({1}));
    cache.Set(ElementId(7), false);
    EXPECT_TRUE(copy.Get(ElementId(7)));
    EXPECT_EQ(cache.GetAllElementsLock().at(L"A"), Ids({7, 8}));

    ElementEditPrivilegeManager assigned;
    // Gives the target a group of its own, which the assignment must remove, not merge with the
    // copied ones.
    assigned.SetElementsLock(L"Z", Ids({3}));
    assigned = copy;
    EXPECT_EQ(assigned.GetAllElementsLock(), copy.GetAllElementsLock());
    EXPECT_EQ(assigned.GetAll(), copy.GetAll());
}

// A lock group handed to batch Delete or Get, while an override of the single form replaces
// or removes the groups: every id the group held when the call began is walked, in order.
TEST_F(ElementEditPrivilegeManagerTest, BatchFormsOverALockGroupWalkTheIdsItHeldWhenCalled)
{
    using Counting = CountingCache<ElementEditPrivilegeManager, bool>;
    // Each change runs before every call of the single form. The first three remove or replace the
    // very list the batch call was given by reference; the last adds a group under a new name each
    // time, as calledWith grows, so the map grows during the walk.
    const std::function<void(Counting&)> changes[] = {
        [](Counting& own) { own.DeleteAllElementsLock(); },
        [](Counting& own) { own.DeleteElementsLock(L"A"); },
        [](Counting& own) { own.SetElementsLock(L"A", Ids({99})); },
        [](Counting& own)
        { own.SetElementsLock(L"B" + std::to_wstring(own.calledWith.size()), Ids({1})); },
    };
    const std::vector<ElementId> group = Ids({5, -1, 6, 5, 7, 8, 9, 10});
    for (const auto& change : changes)
    {
        for (const bool deleting : {true, false})
        {
            Counting own;
            IElementEditPrivilegeManager& ownApi = own;
            ownApi.SetElementsLock(L"A", group);
            // Set only once group A exists, so that the change acts on the batch call and not on
            // the preparation.
            own.beforeEachCall = change;
            ElementMap<bool> answers;
            if (deleting)
            {
                ownApi.Delete(ownApi.GetAllElementsLock().at(L"A"));
            }
            else
            {
                ownApi.Get(ownApi.GetAllElementsLock().at(L"A"), answers);
            }
            // Delete hands the invalid id -1 to the single form, Get skips it: eight calls against
            // seven. Both keep the repeated 5 and the order.
            EXPECT_EQ(own.calledWith, deleting ? group : Ids({5, 6, 5, 7, 8, 9, 10}));
        }
    }
}

} // namespace
} // namespace zavo::testing
