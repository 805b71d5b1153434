// The allocating operations of the module text registry and of the component, run with
// each of their allocations failing in turn: the failure reaches the caller unchanged,
// nothing leaks, the registry's lock is released and its table is as it was.
#include "FailurePoints.h"

#include "CollaborationCache/AddinEntry.h"
#include "CollaborationCache/internal/ModuleTextRegistry.h"

#include "zavo/ICollaborationCacheComponent.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

namespace zavo::testing
{
namespace
{

using Key = ModuleTextRegistry::Key;

// Longer than any string keeps inside its own object, so that storing it allocates.
const std::wstring kLongText(64, L'n');

/// The registry holding a few texts; emptied again when the case ends, so that the texts
/// count as released.
struct RegistryCase
{
    RegistryCase()
    {
        ModuleTextRegistry::ClearTexts();
        for (const Key key : {Key{1}, Key{2}, Key{1} << 32})
        {
            handedOut[key] = ModuleTextRegistry::SetText(key, std::wstring(40, L'a'), false);
        }
    }
    ~RegistryCase() { ModuleTextRegistry::ClearTexts(); }
    RegistryCase(const RegistryCase&) = delete;
    RegistryCase& operator=(const RegistryCase&) = delete;

    /// Every key reads as before: the same text at the same address.
    void ExpectTableAsBefore(Key absentKey) const
    {
        for (const auto& [key, text] : handedOut)
        {
            EXPECT_EQ(ModuleTextRegistry::FindText(key), text) << key;
            EXPECT_EQ(std::wstring(text), std::wstring(40, L'a')) << key;
        }
        EXPECT_EQ(ModuleTextRegistry::FindText(absentKey), nullptr);
    }

    /// A registry call on another thread completes only if the lock was released; were it
    /// still held, the join would never return and the test would time out.
    static void ExpectLockReleased()
    {
        const wchar_t* found = nullptr;
        std::thread other([&found] { found = ModuleTextRegistry::FindText(2); });
        other.join();
        EXPECT_NE(found, nullptr);
    }

    std::map<Key, const wchar_t*> handedOut;
};

TEST(RegistryAllocationFailureTest, SetTextOfANewKeyLeavesTheTableAndReleasesTheLock)
{
    struct Case : RegistryCase
    {
        const wchar_t* stored = nullptr;

        void Run() { stored = ModuleTextRegistry::SetText(3, kLongText, false); }
        void CheckAfterFailure()
        {
            ExpectTableAsBefore(3);
            ExpectLockReleased();
        }
        void CheckAfterSuccess()
        {
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(std::wstring(stored), kLongText);
            EXPECT_EQ(ModuleTextRegistry::FindText(3), stored);
        }
    };
    EXPECT_GT(RunAtEveryFailurePoint("ModuleTextRegistry::SetText(new key)", [] { return Case{}; }),
              0U);
}

TEST(RegistryAllocationFailureTest, SetTextOverwritingKeepsTheOldTextAndReleasesTheLock)
{
    struct Case : RegistryCase
    {
        const wchar_t* stored = nullptr;

        void Run() { stored = ModuleTextRegistry::SetText(Key{1} << 32, kLongText, true); }
        void CheckAfterFailure()
        {
            ExpectTableAsBefore(3);
            ExpectLockReleased();
        }
        void CheckAfterSuccess()
        {
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(std::wstring(stored), kLongText);
            EXPECT_EQ(ModuleTextRegistry::FindText(Key{1} << 32), stored);
            EXPECT_EQ(std::wstring(ModuleTextRegistry::FindText(1)), std::wstring(40, L'a'));
        }
    };
    EXPECT_GT(
        RunAtEveryFailurePoint("ModuleTextRegistry::SetText(overwrite)", [] { return Case{}; }),
        0U);
}

/// One create operation of the registered component: after a failure nothing was handed
/// out and nothing stays allocated.
template <class Interface, OwnerPtr<Interface> (ICollaborationCacheComponent::*Create)() const>
struct CreateCase
{
    OwnerPtr<Interface> created;

    void Run()
    {
        const ICollaborationCacheComponent* component =
            ICollaborationCacheComponent::GetRegistered();
        ASSERT_NE(component, nullptr);
        created = (component->*Create)();
    }
    void CheckAfterFailure() { EXPECT_FALSE(created); }
    void CheckAfterSuccess()
    {
        ASSERT_TRUE(created);
        EXPECT_TRUE(created.GetDeleter()->IsHeapAllocated());
        EXPECT_TRUE(created->GetAll().empty());
    }
};

class ComponentAllocationFailureTest : public ::testing::Test
{
protected:
    void SetUp() override { InitializeAddin(); }
    void TearDown() override { UnInitializeAddin(); }
};

TEST_F(ComponentAllocationFailureTest, EveryCreateOperationLeaksNothingWhenAnAllocationFails)
{
    using Component = ICollaborationCacheComponent;
    EXPECT_GT(
        RunAtEveryFailurePoint("CollaborationCacheComponent::CreateElementVersionManager",
                               [] {
                                   return CreateCase<IElementVersionManager,
                                                     &Component::CreateElementVersionManager>{};
                               }),
        0U);
    EXPECT_GT(
        RunAtEveryFailurePoint(
            "CollaborationCacheComponent::CreateElementOwnerManager", []
            { return CreateCase<IElementOwnerManager, &Component::CreateElementOwnerManager>{}; }),
        0U);
    EXPECT_GT(RunAtEveryFailurePoint(
                  "CollaborationCacheComponent::CreateElementEditPrivilegeManager",
                  []
                  {
                      return CreateCase<IElementEditPrivilegeManager,
                                        &Component::CreateElementEditPrivilegeManager>{};
                  }),
              0U);
    EXPECT_GT(
        RunAtEveryFailurePoint("CollaborationCacheComponent::CreateElementOccupantManager",
                               [] {
                                   return CreateCase<IElementOccupantManager,
                                                     &Component::CreateElementOccupantManager>{};
                               }),
        0U);
}

} // namespace
} // namespace zavo::testing
