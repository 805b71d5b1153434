// The component, in process: the add-in entry points, every create operation with
// their owning pointers and heap deleters, the text lookup, and MODULE_ID.
#include "AllocationHook.h"
#include "CacheTraits.h"
#include "CollaborationCache/AddinEntry.h"
#include "CollaborationCache/ModuleId.h"
#include "CollaborationCache/internal/CollaborationCacheComponent.h"
#include "CollaborationCache/internal/ModuleTextRegistry.h"
#include "FailurePoints.h"
#include "StartGate.h"
#include "WarningExpectations.h"
#include "WarningSinks.h"

#include "zavo/ICollaborationCacheComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <set>
#include <thread>
#include <vector>

namespace zavo::testing
{
namespace
{

/// The component as a host gets it: registered by InitializeAddin.
class ComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration has to come before the lookup, which reads the slot that InitializeAddin
        // fills. A fatal failure here keeps the test body from running.
        InitializeAddin();
        component = ICollaborationCacheComponent::GetRegistered();
        ASSERT_NE(component, nullptr);
    }
    // Empties the slot again, as the AddinEntryTest cases start by asserting that nothing is
    // registered and may run in the same process.
    void TearDown() override { UnInitializeAddin(); }

    // Not owned by the fixture; looked up anew for each test.
    const ICollaborationCacheComponent* component = nullptr;
};

// Runs each typed test once per entry of AllCaches, with the create operation, classes and sample
// values taken from Traits.
template <class Traits> class CreateOperationTest : public ComponentTest
{
protected:
    using Interface = typename Traits::Interface;
    using Cache = typename Traits::Cache;
    using Deleter = OwnerPtrDeleter<Cache, std::integral_constant<bool, false>>;

    // kCreate is a pointer to a member function, so one test body reaches a different create
    // operation for each Traits.
    OwnerPtr<Interface> Create() const { return (component->*Traits::kCreate)(); }

    // Null when the owner holds an object of some other class, so a create operation that made the
    // wrong cache shows up in the tests that check this pointer.
    static Cache* CacheOf(const OwnerPtr<Interface>& owner)
    {
        return dynamic_cast<Cache*>(owner.Get());
    }
};

TYPED_TEST_SUITE(CreateOperationTest, AllCaches);

TEST(AddinEntryTest, InitializeRegistersTheModulesComponentAndUnInitializeWithdrawsIt)
{
    // These tests do without the ComponentTest fixture, whose SetUp would have filled the slot
    // already.
    ASSERT_EQ(ICollaborationCacheComponent::GetRegistered(), nullptr);
    InitializeAddin();
    ICollaborationCacheComponent* registered = ICollaborationCacheComponent::GetRegistered();
    EXPECT_NE(dynamic_cast<CollaborationCacheComponent*>(registered), nullptr);

    // Initialising again keeps the same component, and the single UnInitializeAddin below undoes
    // both calls: registrations are not counted.
    InitializeAddin();
    EXPECT_EQ(ICollaborationCacheComponent::GetRegistered(), registered)
        << "the module has one component";

    UnInitializeAddin();
    EXPECT_EQ(ICollaborationCacheComponent::GetRegistered(), nullptr);
}

// The registration is one slot, and UnInitializeAddin empties it whoever filled it: a host's
// own component, or another copy of the module initialised later, is withdrawn too.
TEST(AddinEntryTest, UnInitializeWithdrawsWhicheverComponentIsRegistered)
{
    ASSERT_EQ(ICollaborationCacheComponent::GetRegistered(), nullptr);
    // A local object, so the slot must not point to it after the test; the last UnInitializeAddin
    // sees to that.
    CollaborationCacheComponent otherCopy;
    InitializeAddin();
    ICollaborationCacheComponent* const modules = ICollaborationCacheComponent::GetRegistered();
    // Register returns the component it displaces, here the one InitializeAddin put there.
    EXPECT_EQ(ICollaborationCacheComponent::Register(&otherCopy), modules);
    UnInitializeAddin();
    EXPECT_EQ(ICollaborationCacheComponent::GetRegistered(), nullptr)
        << "the last UnInitializeAddin wins, though the other copy is still live";

    // The slot is filled directly this time, so the withdrawal cannot depend on a preceding
    // InitializeAddin.
    ICollaborationCacheComponent::Register(&otherCopy);
    UnInitializeAddin();
    EXPECT_EQ(ICollaborationCacheComponent::GetRegistered(), nullptr)
        << "without InitializeAddin before it";
}

TYPED_TEST(CreateOperationTest, EveryCallMakesADistinctCacheWithItsOwnDeleter)
{
    // Both owners stay alive through the comparisons, so neither allocation can reuse the other's
    // freed address.
    OwnerPtr<typename TypeParam::Interface> first = this->Create();
    OwnerPtr<typename TypeParam::Interface> second = this->Create();
    ASSERT_NE(first.Get(), nullptr);
    ASSERT_NE(second.Get(), nullptr);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_NE(first.GetDeleter(), second.GetDeleter());

    // A value written through one cache must not be visible through the other, which rules out
    // state shared between caches.
    first->Set(ElementId(7), TypeParam::Sample(0));
    EXPECT_EQ(first->Get(ElementId(7)), TypeParam::Sample(0));
    EXPECT_EQ(second->Get(ElementId(7)), TypeParam::kNotFound);
    EXPECT_TRUE(second->GetAll().empty());
}

TYPED_TEST(CreateOperationTest, NewCacheIsEmptyAndReadsNotFoundWithoutWarnings)
{
    // Starts capturing before the cache is created, so a warning from its construction would count
    // too.
    WarningCapture warnings;
    const OwnerPtr<typename TypeParam::Interface> owner = this->Create();
    EXPECT_TRUE(owner->GetAll().empty());
    for (const std::int64_t id :
         {std::int64_t{0}, std::int64_t{7}, std::numeric_limits<std::int64_t>::max()})
    {
        EXPECT_EQ(owner->Get(ElementId(id)), TypeParam::kNotFound) << id;
    }
    EXPECT_TRUE(warnings.Warnings().empty());
}

TYPED_TEST(CreateOperationTest, DeleterIsAHeapDeleterOfTheCachesOwnClassHoldingIt)
{
    const OwnerPtr<typename TypeParam::Interface> owner = this->Create();
    // The cast gives null for the shared static deleter, and also for a deleter typed on the
    // interface instead of on the cache's class.
    auto* deleter = dynamic_cast<typename TestFixture::Deleter*>(owner.GetDeleter());
    ASSERT_NE(deleter, nullptr);
    EXPECT_NE(owner.GetDeleter(), GetSharedStaticDeleter());
    EXPECT_TRUE(deleter->IsHeapAllocated());
    ASSERT_NE(this->CacheOf(owner), nullptr);
    EXPECT_EQ(deleter->GetObject(), this->CacheOf(owner));
}

TYPED_TEST(CreateOperationTest, DestroyingTheOwnerDestroysTheCacheAndThenFreesTheDeleter)
{
    ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK();
    OwnerPtr<typename TypeParam::Interface> owner = this->Create();
    // Both addresses are taken while the owner still holds them; after Reset they could no longer
    // be asked for.
    const void* cache = this->CacheOf(owner);
    const void* deleter = owner.GetDeleter();

    // Watching starts only now, so the events are those of Reset alone.
    AllocationWatch probe;
    owner.Reset();
    const std::vector<AllocationEvent> events = probe.Events();
    // Exactly two events: a cache that was never written to frees nothing besides its own block.
    // The deleter comes second because it holds the pointer through which the cache is destroyed.
    ASSERT_EQ(events.size(), 2U);
    EXPECT_FALSE(events[0].isAllocation);
    EXPECT_EQ(events[0].address, cache);
    EXPECT_FALSE(events[1].isAllocation);
    EXPECT_EQ(events[1].address, deleter);
}

TYPED_TEST(CreateOperationTest, QueryObjectWithTheCachesClassTypeGivesTheCacheItself)
{
    const OwnerPtr<typename TypeParam::Interface> owner = this->Create();
    // Asked by class name the cache answers with the pointer to its class, asked by interface name
    // with the interface pointer; C++ does not require these two addresses to be equal.
    EXPECT_EQ(owner->QueryObject(TypeParam::Cache::ClassType()), this->CacheOf(owner));
    EXPECT_EQ(owner->QueryObject(TypeParam::Interface::InterfaceType()), owner.Get());
}

/// One create operation of the registered component: after a failure nothing was handed
/// out and nothing stays allocated.
template <class Traits> struct CreateCase
{
    // A member rather than a local of Run, so the checks can inspect it and the cache is released
    // together with the case.
    OwnerPtr<typename Traits::Interface> created;

    void Run()
    {
        const ICollaborationCacheComponent* component =
            ICollaborationCacheComponent::GetRegistered();
        ASSERT_NE(component, nullptr);
        // If the create operation throws, the assignment never happens and `created` stays empty,
        // which is what CheckAfterFailure expects.
        created = (component->*Traits::kCreate)();
    }
    void CheckAfterFailure() { EXPECT_FALSE(created); }
    void CheckAfterSuccess()
    {
        ASSERT_TRUE(created);
        EXPECT_TRUE(created.GetDeleter()->IsHeapAllocated());
        EXPECT_TRUE(created->GetAll().empty());
    }
};

// Every allocation of a create operation is made to fail in turn: the cache's own, any its
// construction makes, and last the heap deleter's. Each failure passes on as the bad_alloc
// thrown and leaves nothing allocated; the deleter's would leak the new cache unless it is
// destroyed.
TYPED_TEST(CreateOperationTest, FailedAllocationPassesOnAndLeaksNothing)
{
    ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK();
    const std::string operation =
        std::string("CollaborationCacheComponent::Create") + TypeParam::Cache::ClassType();
    // The lambda builds a fresh, empty case on each call, so no cache carries over from one case
    // to another.
    EXPECT_GE(RunAtEveryFailurePoint(operation, [] { return CreateCase<TypeParam>{}; }), 2U)
        << "at least the cache and its deleter";
}

TYPED_TEST(CreateOperationTest, CacheMadeBeforeUnInitializeAddinStaysUsable)
{
    ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK();
    OwnerPtr<typename TypeParam::Interface> owner = this->Create();
    // The cache has to live on without the registration. TearDown calls UnInitializeAddin a second
    // time, on a slot that is already empty.
    UnInitializeAddin();
    owner->Set(ElementId(3), TypeParam::Sample(0));
    EXPECT_EQ(owner->Get(ElementId(3)), TypeParam::Sample(0));
    owner->Clear();
    EXPECT_TRUE(owner->GetAll().empty());

    const void* cache = this->CacheOf(owner);
    const void* deleter = owner.GetDeleter();
    AllocationWatch probe;
    owner.Reset();
    const std::vector<AllocationEvent> events = probe.Events();
    // Searches for the two frees instead of counting events: this cache has been written to and
    // cleared, so it may release further memory of its own.
    for (const void* address : {cache, deleter})
    {
        EXPECT_NE(std::find_if(events.begin(), events.end(),
                               [&](const AllocationEvent& event)
                               { return !event.isAllocation && event.address == address; }),
                  events.end());
    }
}

// Create operations of every kind on many threads at once, all of them touching the one
// shared static deleter of the owning pointer.
TEST_F(ComponentTest, CreateOperationsFromManyThreadsMakeDistinctCachesWithOwnDeleters)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    // Keeps the caches alive until all threads are done. The owner caches keep their interface
    // type so that their values can be read afterwards; the other kinds share one vector through
    // IObject.
    struct Made
    {
        std::vector<OwnerPtr<IElementOwnerManager>> owners;
        std::vector<OwnerPtr<IObject>> others; // every kind's, in the order of the list
    };
    // One element per thread, made before the threads start: each thread touches only its own, so
    // no lock is needed and the outer vector never reallocates meanwhile.
    std::vector<Made> made(kThreads);
    // Threads count their mismatches here, and the expectations are checked after they have
    // finished.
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
                owners->Set(ElementId(round), thread);
                // The comparison adds 1 on a mismatch and 0 otherwise. Storing the thread's own
                // number would expose a cache shared with another thread.
                mismatches[thread] += owners->Get(ElementId(round)) != thread;
                OwnerPtr<IElementOwnerManager> movedOwners(std::move(owners));
                // A moved-from owner holds nothing and the shared static deleter.
                const DeleterBase* left = owners.GetDeleter(); // NOLINT(bugprone-use-after-move)
                mismatches[thread] += left != GetSharedStaticDeleter();
                mine.owners.push_back(std::move(movedOwners));

                // The kind arrives as an empty std::type_identity tag from which the lambda
                // deduces its type, so no object of the kind is needed.
                kinds::ForEachType<kinds::Kinds>(
                    [&]<class Kind>(std::type_identity<Kind>)
                    {
                        OwnerPtr<typename Kind::Interface> cache = (component->*Kind::kCreate)();
                        cache->Set(ElementId(1), CacheTraits<typename Kind::Class>::Sample(round));
                        // Converts the owner to one of IObject. The cache's own deleter has to
                        // move along, as `collect` later expects every kept owner to have a heap
                        // deleter.
                        mine.others.emplace_back(std::move(cache));

                        // Created and destroyed on this thread, never handed out.
                        OwnerPtr<typename Kind::Interface> transient =
                            (component->*Kind::kCreate)();
                        // After Reset the assignment meets an owner without a cache on both sides,
                        // which must work as well.
                        transient.Reset();
                        transient = OwnerPtr<typename Kind::Interface>();
                    });
            }
        });

    // Sets drop duplicates, so a size equal to the number of kept owners proves every address
    // distinct. All of them are still alive, so no address can have been reused.
    std::set<const void*> caches;
    std::set<const DeleterBase*> deleters;
    // ASSERT_TRUE returns from the lambda only, so after an empty owner the sizes below come out
    // too small and fail as well.
    const auto collect = [&](const auto& owners)
    {
        for (const auto& owner : owners)
        {
            ASSERT_TRUE(owner);
            EXPECT_TRUE(owner.GetDeleter()->IsHeapAllocated());
            caches.insert(owner.Get());
            deleters.insert(owner.GetDeleter());
        }
    };
    for (int thread = 0; thread < kThreads; ++thread)
    {
        EXPECT_EQ(mismatches[thread], 0) << "thread " << thread;
        collect(made[thread].owners);
        collect(made[thread].others);
        // Reads the cache of the last round, which still holds its thread's number under id 199.
        EXPECT_EQ(made[thread].owners.back()->Get(ElementId(kRounds - 1)), thread);
    }
    // Each thread keeps one owner cache and one cache of every kind per round: 8 * 200 = 1600
    // rounds in all, so three kinds, for example, would give 1600 * 4 = 6400. The transient caches
    // are not counted.
    constexpr std::size_t kKept =
        std::size_t{kThreads} * kRounds * (1 + kinds::kCount<kinds::Kinds>);
    EXPECT_EQ(caches.size(), kKept);
    EXPECT_EQ(deleters.size(), kKept);
    // The static deleter that all threads used at once must come out unchanged: not on the heap
    // and holding no object.
    EXPECT_FALSE(GetSharedStaticDeleter()->IsHeapAllocated());
    EXPECT_EQ(static_cast<SharedStaticDeleter*>(GetSharedStaticDeleter())->GetObject(), nullptr);
    // Destroyed here, on another thread than the one that made them.
    made.clear();
}

TEST_F(ComponentTest, FreshModuleHasNoRegisteredText)
{
    // Zero, both signs and both ends of the key range.
    for (const std::int64_t key :
         {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1},
          std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()})
    {
        EXPECT_EQ(component->FindRegisteredText(key), nullptr) << key;
    }
}

TEST_F(ComponentTest, FindRegisteredTextHandsOutTheRegistrysOwnText)
{
    // The expectations on `stored` compare addresses, not characters, so a lookup that returned a
    // copy of the text would fail.
    const wchar_t* stored = ModuleTextRegistry::SetText(12, L"zwölf", false);
    EXPECT_EQ(component->FindRegisteredText(12), stored);
    EXPECT_EQ(component->FindRegisteredText(13), nullptr);
    // `stored` points into the registry's storage, so it is not used again once the entry is
    // removed.
    ModuleTextRegistry::RemoveText(12);
    EXPECT_EQ(component->FindRegisteredText(12), nullptr);
}

TEST(ModuleIdTest, HoldsTheSixteenBytesOfTheModulesGuid)
{
    // The bytes as they lie in memory. Data1 to Data3 are integers stored low byte first, so their
    // values below show the same bytes in reverse order.
    constexpr std::array<unsigned char, 16> kBytes = {0x1E, 0xD8, 0x7A, 0x09, 0xA2, 0x7D,
                                                      0x1C, 0x4C, 0xA3, 0x56, 0x5D, 0xAB,
                                                      0xFC, 0xFF, 0x56, 0xE0};
    // Checked at compile time so that memcmp compares the whole object and reads nothing beyond
    // it.
    static_assert(sizeof(collaborationcache::MODULE_ID) == kBytes.size());
    EXPECT_EQ(std::memcmp(&collaborationcache::MODULE_ID, kBytes.data(), kBytes.size()), 0);
    EXPECT_EQ(collaborationcache::MODULE_ID.Data1, 0x097AD81EU);
    EXPECT_EQ(collaborationcache::MODULE_ID.Data2, 0x7DA2U);
    EXPECT_EQ(collaborationcache::MODULE_ID.Data3, 0x4C1CU);
}

} // namespace
} // namespace zavo::testing
