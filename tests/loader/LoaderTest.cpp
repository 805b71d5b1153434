// The module as the platform meets it: loaded at run time by path, used only through what
// it exports and the platform interfaces, and unloaded.
#include "AddinSession.h"
#include "ModuleLibrary.h"
#include "ModuleSymbols.h"

#include "CacheTraits.h"

#include "zavo/ICollaborationCacheComponent.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace zavo::loader
{
namespace
{

using zavo::ElementId;
using zavo::ICollaborationCacheComponent;

const std::filesystem::path kModulePath = ZAVO_MODULE_PATH;

// Keeps the order given and any duplicates. The tests use it for arguments and for expected
// results, where vector comparison makes the order count.
std::vector<ElementId> Ids(std::initializer_list<std::int64_t> values)
{
    std::vector<ElementId> ids;
    for (const std::int64_t value : values)
    {
        ids.emplace_back(value);
    }
    return ids;
}

TEST(LoaderTest, EntryFunctionsHavePlainNamesAndModuleIdItsSixteenBytes)
{
    const ModuleLibrary library(kModulePath);
    EXPECT_NE(library.FunctionNamed<AddinEntryFunction>(kInitializeAddinSymbol), nullptr);
    EXPECT_NE(library.FunctionNamed<AddinEntryFunction>(kUnInitializeAddinSymbol), nullptr);
    // With C++ linkage they would be exported under these names instead.
    EXPECT_EQ(library.Symbol("_Z15InitializeAddinv"), nullptr);
    // Itanium C++ mangling puts the length of the name before it, 17 for UnInitializeAddin, and
    // ends with v for an empty parameter list.
    EXPECT_EQ(library.Symbol("_Z17UnInitializeAddinv"), nullptr);

    const void* moduleId = library.Symbol(kModuleIdSymbol);
    // Fatal on failure, because memcmp below reads through this pointer.
    ASSERT_NE(moduleId, nullptr);
    constexpr std::array<unsigned char, 16> kBytes = {0x1E, 0xD8, 0x7A, 0x09, 0xA2, 0x7D,
                                                      0x1C, 0x4C, 0xA3, 0x56, 0x5D, 0xAB,
                                                      0xFC, 0xFF, 0x56, 0xE0};
    EXPECT_EQ(std::memcmp(moduleId, kBytes.data(), kBytes.size()), 0);
}

TEST(LoaderTest, RegistersCreatesAndUsesEveryCacheAndUnloadsWhenAllAreDestroyed)
{
    ModuleLibrary library(kModulePath);
    const auto initialize = library.FunctionNamed<AddinEntryFunction>(kInitializeAddinSymbol);
    const auto unInitialize = library.FunctionNamed<AddinEntryFunction>(kUnInitializeAddinSymbol);
    // The entry points are called through these pointers later, so a missing one has to stop the
    // test here.
    ASSERT_NE(initialize, nullptr);
    ASSERT_NE(unInitialize, nullptr);
    EXPECT_EQ(ICollaborationCacheComponent::GetRegistered(), nullptr)
        << "loading registers nothing";

    initialize();
    const ICollaborationCacheComponent* component = ICollaborationCacheComponent::GetRegistered();
    ASSERT_NE(component, nullptr);
    // Zero, a negative key and the largest key all have to come back as null straight after
    // initialisation, when no text is registered under them.
    for (const std::int64_t key :
         {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::max()})
    {
        EXPECT_EQ(component->FindRegisteredText(key), nullptr) << key;
    }

    // Every kind, from the list of kinds: a new cache with a deleter of its own on the heap,
    // which stores and answers across the boundary.
    std::vector<std::function<void()>> afterUnregistration;
    // Holding the caches as IObject lets one vector own every kind. It keeps them alive past
    // unInitialize, and clearing it later destroys them while the module is still loaded.
    std::vector<OwnerPtr<IObject>> caches;
    // The lambda is instantiated once for each class in the list, and CacheTraits supplies that
    // kind's factory, sample values and not-found value.
    kinds::ForEachType<testing::CacheClasses>(
        [&]<class Class>(std::type_identity<Class>)
        {
            using Traits = testing::CacheTraits<Class>;
            auto cache = (component->*Traits::kCreate)();
            EXPECT_TRUE(cache.GetDeleter()->IsHeapAllocated()) << Traits::kKindName;
            cache->Set({{ElementId(1), Traits::Sample(1)}, {ElementId(2), Traits::Sample(2)}});
            EXPECT_EQ(cache->Get(ElementId(2)), Traits::Sample(2)) << Traits::kKindName;
            // Element 1 was stored and 3 was not. The batch result must still have an entry for 3,
            // holding the kind's not-found value.
            EXPECT_EQ(Traits::BatchGet(*cache, Ids({1, 3})),
                      (ElementMap<typename Traits::Value>{{ElementId(1), Traits::Sample(1)},
                                                          {ElementId(3), Traits::kNotFound}}))
                << Traits::kKindName;
            // Caches outlive the registration: they refer to neither it nor the component.
            afterUnregistration.emplace_back(
                [&cache = *cache, name = Traits::kKindName]
                {
                    cache.Delete(ElementId(1));
                    // Elements 1 and 2 were stored, so one remains after the deletion. This also
                    // shows that asking for element 3 above did not add it to the cache.
                    EXPECT_EQ(cache.GetAll().size(), 1U) << name;
                    cache.Clear();
                    EXPECT_TRUE(cache.GetAll().empty()) << name;
                });
            // Only ownership moves. The cache object stays where it is, so the reference captured
            // just above remains valid.
            caches.emplace_back(std::move(cache));
        });

    // The operations only some kinds have.
    auto owners = component->CreateElementOwnerManager();
    owners->Set(ElementId(42), 7);
    // The long long argument selects the lookup by owner, which returns the elements owned by 7,
    // where an ElementId argument returns an element's owner.
    EXPECT_EQ(owners->Get(7LL), Ids({42}));
    auto versions = component->CreateElementVersionManager();
    versions->Set(ElementId(8), -1);
    // Starts with an unrelated entry to show that Get replaces the map's contents: 9 must be gone,
    // and only 8 with its version -1 remains.
    zavo::ElementMap<int> versionMap{{ElementId(9), 5}};
    versions->Get(Ids({8}), versionMap);
    EXPECT_EQ(versionMap, (zavo::ElementMap<int>{{ElementId(8), -1}}));
    auto privileges = component->CreateElementEditPrivilegeManager();
    privileges->Set(ElementId(3), true);
    // Element 4 has no privilege set, yet it is locked along with 3, so a lock does not depend on
    // a stored privilege.
    privileges->SetElementsLock(L"A", Ids({3, 4}));
    std::vector<ElementId> locked;
    privileges->GetElementIdsByLockId(L"A", locked);
    EXPECT_EQ(locked, Ids({3, 4}));

    unInitialize();
    EXPECT_EQ(ICollaborationCacheComponent::GetRegistered(), nullptr);

    for (const std::function<void()>& use : afterUnregistration)
    {
        use();
    }
    owners->Set(ElementId(43), 7);
    // Element 42 was stored before the component was unregistered and 43 after it. Finding both
    // shows that the cache kept its contents and still takes new ones.
    EXPECT_EQ(owners->Get(7LL).size(), 2U);
    versions->Clear();
    EXPECT_TRUE(versions->GetAll().empty());
    privileges->DeleteAllElementsLock();
    EXPECT_TRUE(privileges->GetAllElementsLock().empty());

    // Every cache must be gone before Close, since destroying one runs code in the module. From
    // here on the closures in afterUnregistration refer to destroyed caches and must not be called
    // again.
    caches.clear();
    owners.Reset();
    versions.Reset();
    privileges.Reset();
    library.Close();
    EXPECT_FALSE(ModuleLibrary::IsLoaded(kModulePath));
}

TEST(LoaderTest, ASessionGivesTheRegisteredComponentUntilItEnds)
{
    {
        // The inner scope ends this session through its destructor, so the null check after it
        // tests destruction, while the second session below tests an explicit End.
        const AddinSession session(kModulePath);
        EXPECT_EQ(&session.Component(), ICollaborationCacheComponent::GetRegistered());
    }
    EXPECT_EQ(ICollaborationCacheComponent::GetRegistered(), nullptr) << "destroying it ends it";

    AddinSession session(kModulePath);
    session.End();
    EXPECT_EQ(ICollaborationCacheComponent::GetRegistered(), nullptr);
    EXPECT_FALSE(ModuleLibrary::IsLoaded(kModulePath));
    // After End there is no component to refer to, so the accessor has to throw instead of
    // returning a reference.
    EXPECT_THROW(static_cast<void>(session.Component()), std::logic_error);
}

TEST(LoaderTest, LoadsAfreshAfterBeingUnloaded)
{
    // The second round repeats the whole cycle in the same process, so it fails if the first left
    // the module loaded or unable to register again.
    for (int round = 0; round < 2; ++round)
    {
        ModuleLibrary library(kModulePath);
        ASSERT_TRUE(ModuleLibrary::IsLoaded(kModulePath));
        library.FunctionNamed<AddinEntryFunction>(kInitializeAddinSymbol)();
        const ICollaborationCacheComponent* component =
            ICollaborationCacheComponent::GetRegistered();
        ASSERT_NE(component, nullptr) << round;
        EXPECT_EQ(component->FindRegisteredText(1), nullptr) << round;
        {
            // The inner scope destroys the cache before the module is uninitialised and closed, as
            // the unload check below requires.
            auto owners = component->CreateElementOwnerManager();
            owners->Set(ElementId(1), 2);
            EXPECT_EQ(owners->Get(ElementId(1)), 2) << round;
        }
        library.FunctionNamed<AddinEntryFunction>(kUnInitializeAddinSymbol)();
        library.Close();
        EXPECT_FALSE(ModuleLibrary::IsLoaded(kModulePath)) << round;
    }
}

} // namespace
} // namespace zavo::loader
