// The edit-privilege cache: its all-editable batch answer, and lock groups kept apart from
// the flags; and the shared suites it runs.
#include "CacheTraits.h"
#include "WarningExpectations.h"
#include "WarningSinks.h"
#include "suites/CacheConventionsSuite.h"
#include "suites/CacheSpecialMembersSuite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zavo::testing
{
namespace
{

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
    EXPECT_EQ(api.GetAll(), (ElementMap<bool>{{ElementId(7), false}}));
}

TEST_F(ElementEditPrivilegeManagerTest, BatchGetAnswersWhetherEveryValidListedElementIsEditable)
{
    api.Set(ElementId(7), true);
    api.Set(ElementId(9), false);
    struct Case
    {
        const char* name;
        std::vector<ElementId> ids;
        ElementMap<bool> before;
        bool answer;
        ElementMap<bool> after;
    };
    const Case cases[] = {
        {"empty list", {}, {{ElementId(1), false}}, true, {{ElementId(1), false}}},
        {"invalid ids only", Ids({-1, -2}), {{ElementId(1), false}}, true, {}},
        {"one absent", Ids({7, 8}), {}, false, {{ElementId(7), true}, {ElementId(8), false}}},
        {"duplicates and invalid",
         Ids({7, -3, 7}),
         {{ElementId(1), true}},
         true,
         {{ElementId(7), true}}},
        {"stored false", Ids({9, 7}), {}, false, {{ElementId(9), false}, {ElementId(7), true}}},
    };
    for (const Case& c : cases)
    {
        ElementMap<bool> privileges = c.before;
        EXPECT_EQ(api.Get(c.ids, privileges), c.answer) << c.name;
        EXPECT_EQ(privileges, c.after) << c.name;
    }
    EXPECT_TRUE(warnings.Warnings().empty());
}

// The table handed back as the caller's map: the answer and the map are those a distinct
// map gets, read from the table as it was before the call.
TEST_F(ElementEditPrivilegeManagerTest, BatchGetIntoItsOwnTableAnswersAsIntoADistinctMap)
{
    struct Case
    {
        const char* name;
        std::vector<ElementId> ids;
        bool answer;
        ElementMap<bool> after;
    };
    const Case cases[] = {
        {"all editable", Ids({1, 2}), true, {{ElementId(1), true}, {ElementId(2), true}}},
        {"stored false", Ids({3, 1}), false, {{ElementId(1), true}, {ElementId(3), false}}},
        {"absent, duplicate and invalid",
         Ids({2, -1, 4, 2}),
         false,
         {{ElementId(2), true}, {ElementId(4), false}}},
        {"invalid ids only", Ids({-1}), true, {}},
    };
    for (const Case& c : cases)
    {
        ElementEditPrivilegeManager own;
        IElementEditPrivilegeManager& ownApi = own;
        ownApi.Set(
            ElementMap<bool>{{ElementId(1), true}, {ElementId(2), true}, {ElementId(3), false}});
        ownApi.SetElementsLock(L"A", Ids({1}));
        ElementMap<bool> distinct = ownApi.GetAll();
        EXPECT_EQ(ownApi.Get(c.ids, distinct), c.answer) << c.name;
        EXPECT_EQ(ownApi.Get(c.ids, ownApi.GetAll()), c.answer) << c.name;
        EXPECT_EQ(ownApi.GetAll(), c.after) << c.name;
        EXPECT_EQ(distinct, c.after) << c.name;
        EXPECT_EQ(ownApi.GetAllElementsLock(), (ElementLockGroupMap{{L"A", Ids({1})}})) << c.name;
    }
    EXPECT_TRUE(warnings.Warnings().empty());
}

TEST_F(ElementEditPrivilegeManagerTest, LockGroupsHoldListsExactlyAsLastGiven)
{
    api.SetElementsLock(L"A", Ids({7, 8}));
    api.SetElementsLock(L"B", Ids({5, -1, 5}));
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
    api.SetElementsLock(L"A", {});
    api.SetElementsLock(L"", Ids({1}));
    api.DeleteElementsLock(L"");
    api.DeleteElementsLock(L"missing");
    EXPECT_EQ(api.GetAllElementsLock(), (ElementLockGroupMap{{L"A", Ids({7})}}));

    for (const wchar_t* lockId : {L"", L"missing"})
    {
        std::vector<ElementId> elements = Ids({1, 2});
        api.GetElementIdsByLockId(lockId, elements);
        EXPECT_TRUE(elements.empty()) << "the caller's list is emptied first";
    }
}

TEST_F(ElementEditPrivilegeManagerTest, LockIdsAreComparedExactlyCodeUnitByCodeUnit)
{
    // U+1F512 lies outside the Basic Multilingual Plane: a surrogate pair where wchar_t has
    // 16 bits, one code unit where it has 32.
    const std::wstring lock = L"\U0001F512\u9501";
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
    api.DeleteElementsLock(L"A");
    api.GetElementIdsByLockId(L"a", elements);
    EXPECT_EQ(elements, Ids({1}));
    EXPECT_EQ(api.GetAllElementsLock().count(L"A"), 0U);
}

TEST_F(ElementEditPrivilegeManagerTest, FlagsAndLockGroupsAreIndependent)
{
    api.Set(ElementId(7), true);
    api.SetElementsLock(L"A", Ids({7}));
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
    copy.SetElementsLock(L"A", Ids({1}));
    cache.Set(ElementId(7), false);
    EXPECT_TRUE(copy.Get(ElementId(7)));
    EXPECT_EQ(cache.GetAllElementsLock().at(L"A"), Ids({7, 8}));

    ElementEditPrivilegeManager assigned;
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
            EXPECT_EQ(own.calledWith, deleting ? group : Ids({5, 6, 5, 7, 8, 9, 10}));
        }
    }
}

// The shared suites this class runs follow from its description.
static_assert(!EditPrivilegeTraits::kReverseLookup && EditPrivilegeTraits::kMoveMembers);
INSTANTIATE_TYPED_TEST_SUITE_P(EditPrivilege, CacheConventionsTest,
                               ::testing::Types<EditPrivilegeTraits>);
INSTANTIATE_TYPED_TEST_SUITE_P(EditPrivilege, MovableCacheTest,
                               ::testing::Types<EditPrivilegeTraits>);

} // namespace
} // namespace zavo::testing
