// The module's shared state under concurrent use, meant for the thread sanitizer: the text
// registry from many threads, and the component's create operations from many threads,
// all of them touching the one shared static deleter of the owning pointer.
#include "CacheTraits.h"
#include "StartGate.h"

#include "CollaborationCache/AddinEntry.h"
#include "CollaborationCache/internal/ModuleTextRegistry.h"

#include "zavo/ICollaborationCacheComponent.h"
#include "zavo/OwnerPtr.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace zavo::testing
{
namespace
{

using Key = ModuleTextRegistry::Key;

// Also the length of the per-thread result vectors. A thread writes only the slot at its own
// index, so those vectors need no lock.
constexpr int kThreads = 8;

// Differs for each pair of thread and round, so a text that leaked in from another thread or an
// earlier round compares unequal.
std::wstring TextOf(int thread, int round)
{
    return L"thread " + std::to_wstring(thread) + L", round " + std::to_wstring(round) +
           L", long enough to live outside the string object";
}

// The registry outlives a single test, so it is emptied before as well as after: a text left under
// a shared key would be kept by SetText without overwrite. The component is looked up with
// GetRegistered, so the tests run between InitializeAddin and UnInitializeAddin.
class AddinConcurrencyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ModuleTextRegistry::ClearTexts();
        InitializeAddin();
    }
    void TearDown() override
    {
        UnInitializeAddin();
        ModuleTextRegistry::ClearTexts();
    }
};

TEST_F(AddinConcurrencyTest, RegistryOperationsFromManyThreadsKeepEveryKeysOwnText)
{
    constexpr int kRounds = 2000;
    // Shared keys are 0 to 3, while the threads' own keys start at 1 << 32, so the two groups
    // never meet.
    constexpr int kSharedKeys = 4;
    // What each thread was handed for each shared key, which no thread replaces or removes.
    std::vector<std::array<std::wstring, kSharedKeys>> sharedSeen(kThreads);
    std::vector<int> mismatches(kThreads, 0);

    RunOnThreadsAtOnce(kThreads,
                       [&](int thread)
                       {
                           const ICollaborationCacheComponent* component =
                               ICollaborationCacheComponent::GetRegistered();
                           // Thread 2 in round 35 uses key (3 << 32) + 3. The low half repeats
                           // across threads and overlaps the shared keys, so a table that dropped
                           // the upper half of a key would mix up texts here.
                           for (int round = 0; round < kRounds; ++round)
                           {
                               // Keys of this thread alone: every answer is known.
                               const Key own = (Key{thread + 1} << 32) + round % 16;
                               const std::wstring text = TextOf(thread, round);
                               const wchar_t* stored = ModuleTextRegistry::SetText(own, text, true);
                               // The null test comes first because comparing a wstring with a null
                               // pointer is undefined. The comparison is by content, and its bool
                               // adds 0 or 1 to the count.
                               mismatches[thread] += stored == nullptr || text != stored;
                               // The returned text is read after the call, while other threads
                               // change the table. Only this thread replaces or removes this key,
                               // so the text has to stay readable.
                               const wchar_t* found = component->FindRegisteredText(own);
                               mismatches[thread] += found == nullptr || text != found;
                               // 3 and 16 share no factor, so each own key meets every case. Key
                               // offset 0 is removed in round 0, stored anew in round 16,
                               // overwritten in round 32, and overwritten and removed in round 48.
                               if (round % 3 == 0)
                               {
                                   mismatches[thread] += !ModuleTextRegistry::RemoveText(own);
                                   mismatches[thread] +=
                                       ModuleTextRegistry::FindText(own) != nullptr;
                               }

                               // Keys every thread sets without overwriting: the first text stays.
                               const int shared = round % kSharedKeys;
                               // Returns the text of whichever thread stored this key first, which
                               // is usually not the text passed in.
                               const wchar_t* first =
                                   ModuleTextRegistry::SetText(shared, text, false);
                               // TextOf never returns an empty string, so empty means not seen
                               // yet. Rounds 0 to 3 fill the four slots with copies, and later
                               // rounds compare against them.
                               if (sharedSeen[thread][shared].empty())
                               {
                                   sharedSeen[thread][shared] = first;
                               }
                               mismatches[thread] += sharedSeen[thread][shared] != first;
                           }
                       });

    // Comparing every thread's copy with the registry's text also proves that the threads agree
    // with each other.
    for (int thread = 0; thread < kThreads; ++thread)
    {
        EXPECT_EQ(mismatches[thread], 0) << "thread " << thread;
        for (int shared = 0; shared < kSharedKeys; ++shared)
        {
            ASSERT_NE(ModuleTextRegistry::FindText(shared), nullptr);
            EXPECT_EQ(sharedSeen[thread][shared], ModuleTextRegistry::FindText(shared));
        }
    }
    ModuleTextRegistry::ClearTexts();
    for (int shared = 0; shared < kSharedKeys; ++shared)
    {
        EXPECT_EQ(ModuleTextRegistry::FindText(shared), nullptr);
    }
}

TEST_F(AddinConcurrencyTest, CreateOperationsFromManyThreadsMakeDistinctCachesWithOwnDeleters)
{
    constexpr int kRounds = 200;
    // Keeps the caches alive until they are counted. Were they freed earlier, a later one could
    // reuse an address and the distinctness check would mean nothing.
    struct Made
    {
        std::vector<OwnerPtr<IElementVersionManager>> versions;
        std::vector<OwnerPtr<IElementOwnerManager>> owners;
        std::vector<OwnerPtr<IElementEditPrivilegeManager>> privileges;
        std::vector<OwnerPtr<IElementOccupantManager>> occupants;
    };
    // Sized before the threads start, so the reference each thread takes to its element stays
    // valid.
    std::vector<Made> made(kThreads);
    std::vector<int> mismatches(kThreads, 0);

    RunOnThreadsAtOnce(
        kThreads,
        [&](int thread)
        {
            const ICollaborationCacheComponent* component =
                ICollaborationCacheComponent::GetRegistered();
            Made& mine = made[thread];
            for (int round = 0; round < kRounds; ++round)
            {
                // Every move leaves its source with the shared static deleter and calls
                // ReleaseObject and DestroySelf on it; so does every create operation.
                OwnerPtr<IElementOwnerManager> owners = component->CreateElementOwnerManager();
                // The stored value is the thread's index, so a cache shared by two threads by
                // mistake could show the other's number.
                owners->Set(ElementId(round), thread);
                mismatches[thread] += owners->Get(ElementId(round)) != thread;
                OwnerPtr<IElementOwnerManager> movedOwners(std::move(owners));
                // A moved-from owner holds nothing and the shared static deleter.
                const DeleterBase* left = owners.GetDeleter(); // NOLINT(bugprone-use-after-move)
                mismatches[thread] += left != GetSharedStaticDeleter();
                mine.owners.push_back(std::move(movedOwners));

                mine.versions.push_back(component->CreateElementVersionManager());
                mine.privileges.push_back(component->CreateElementEditPrivilegeManager());
                mine.occupants.push_back(component->CreateElementOccupantManager());
                mine.occupants.back()->Set(ElementId(1), round);

                // Created and destroyed on this thread, never handed out.
                OwnerPtr<IElementVersionManager> transient =
                    component->CreateElementVersionManager();
                // After the reset, the assignment moves an empty owner into one that is already
                // empty.
                transient.Reset();
                transient = OwnerPtr<IElementVersionManager>();
            }
        });

    // Addresses are held as const void* so that caches of four different interfaces fit into one
    // set.
    std::set<const void*> caches;
    std::set<const DeleterBase*> deleters;
    const auto collect = [&](const auto& owners)
    {
        for (const auto& owner : owners)
        {
            // A failed ASSERT leaves only this lambda, not the test; the totals below then fall
            // short as well.
            ASSERT_TRUE(owner);
            EXPECT_TRUE(owner.GetDeleter()->IsHeapAllocated());
            caches.insert(owner.Get());
            deleters.insert(owner.GetDeleter());
        }
    };
    for (int thread = 0; thread < kThreads; ++thread)
    {
        EXPECT_EQ(mismatches[thread], 0) << "thread " << thread;
        collect(made[thread].versions);
        collect(made[thread].owners);
        collect(made[thread].privileges);
        collect(made[thread].occupants);
        // The last cache was filled in round 199, so it must still map that element to its thread
        // after being moved into the vector.
        EXPECT_EQ(made[thread].owners.back()->Get(ElementId(kRounds - 1)), thread);
    }
    // 8 threads * 200 rounds * 4 kept caches = 6400. The transient ones are gone by now and not
    // counted.
    constexpr std::size_t kKept = std::size_t{kThreads} * kRounds * 4;
    EXPECT_EQ(caches.size(), kKept);
    EXPECT_EQ(deleters.size(), kKept);
    EXPECT_FALSE(GetSharedStaticDeleter()->IsHeapAllocated());
    // No object may remain in the shared deleter after all the concurrent moves.
    EXPECT_EQ(static_cast<SharedStaticDeleter*>(GetSharedStaticDeleter())->GetObject(), nullptr);
    // Destroyed here, on another thread than the one that made them.
    made.clear();
}

} // namespace
} // namespace zavo::testing
