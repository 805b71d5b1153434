// The built module loaded, initialised, used, uninitialised and unloaded many times in one
// process through the real loader: nothing it allocated stays behind, and the teardowns it
// registers at load (the text registry's table) run at each unload, in reverse order.
#include "AllocationHook.h"
#include "CacheTraits.h"
#include "FailurePoints.h"
#include "ModuleLibrary.h"
#include "ModuleSymbols.h"
#include "WarningSinks.h"

#include "zavo/DebugMessageMgr.h"
#include "zavo/ICollaborationCacheComponent.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#if defined(_WIN32)
#include "Win32Api.h"
#endif

namespace zavo::testing
{
namespace
{

const std::filesystem::path kModulePath = ZAVO_MODULE_PATH;

constexpr int kCycles = 100;

#if defined(_WIN32)
constexpr bool kHeapTotalsSeeTheModule = false;
#else
constexpr bool kHeapTotalsSeeTheModule = true;
#endif

#if defined(__linux__)

// Teardowns registered through __cxa_atexit by the module's static initialisation: the
// C++ runtime registers one for each object of static storage duration that needs one,
// tagged with the handle of the library it belongs to. This program puts itself between
// the module and the C library to see them register and run.
struct Teardown
{
    void (*function)(void*);
    void* object;
    int registration;
};

struct TeardownLog
{
    std::vector<int> registered; // registration numbers, in order
    std::vector<int> ran;        // registration numbers, in the order they ran
    bool recording = false;
    int next = 0;
};

TeardownLog g_teardowns;

void RunTeardown(void* record)
{
    auto* teardown = static_cast<Teardown*>(record);
    g_teardowns.ran.push_back(teardown->registration);
    teardown->function(teardown->object);
    std::free(teardown);
}

#endif

/// The warnings of one UseEveryCache: two per kind, the invalid id of the batch Set and of the
/// single Set.
constexpr std::size_t kWarningsPerSession = 2 * kinds::kCount<CacheClasses>;

// Uses every cache through the component: each kind's create operation (from the list of
// kinds), its single and batch operations, warnings included, and what only some kinds have;
// then destroys them all.
void UseEveryCache(const ICollaborationCacheComponent& component)
{
    kinds::ForEachType<CacheClasses>(
        [&]<class Class>(std::type_identity<Class>)
        {
            using Traits = CacheTraits<Class>;
            auto cache = (component.*Traits::kCreate)();
            cache->Set({{ElementId(1), Traits::Sample(1)},
                        {ElementId(2), Traits::Sample(1)},
                        {ElementId(-1), Traits::Sample(2)}});
            cache->Set(ElementId(-2), Traits::Sample(3));
            EXPECT_EQ(cache->Get(ElementId(2)), Traits::Sample(1)) << Traits::kKindName;
            EXPECT_EQ(Traits::BatchGet(*cache, std::vector{ElementId(1), ElementId(-3)}).size(), 1U)
                << Traits::kKindName;
            if constexpr (Traits::kReverseLookup)
            {
                EXPECT_EQ(cache->Get(Traits::Sample(1)).size(), 2U) << Traits::kKindName;
            }
            if constexpr (Traits::kLockGroups)
            {
                const std::wstring lockId = L"a lock id longer than a string keeps inline";
                cache->SetElementsLock(lockId, {ElementId(6), ElementId(7)});
                std::vector<ElementId> locked;
                cache->GetElementIdsByLockId(lockId, locked);
                EXPECT_EQ(locked.size(), 2U);
            }
        });
    EXPECT_EQ(component.FindRegisteredText(1), nullptr);
}

// Calls the loaded module's InitializeAddin, uses every cache through the component it
// registered, and calls UnInitializeAddin, as a platform does with an add-in in one session.
void RunOneSession(const loader::ModuleLibrary& library, int cycle)
{
    const auto initialize =
        library.FunctionNamed<loader::AddinEntryFunction>(loader::kInitializeAddinSymbol);
    const auto unInitialize =
        library.FunctionNamed<loader::AddinEntryFunction>(loader::kUnInitializeAddinSymbol);
    ASSERT_NE(initialize, nullptr);
    ASSERT_NE(unInitialize, nullptr);
    initialize();
    const ICollaborationCacheComponent* component = ICollaborationCacheComponent::GetRegistered();
    ASSERT_NE(component, nullptr) << "cycle " << cycle;
    UseEveryCache(*component);
    unInitialize();
    EXPECT_EQ(ICollaborationCacheComponent::GetRegistered(), nullptr);
}

TEST(LoadUnloadTest, ManyCyclesThroughTheLoaderLeakNothingAndTearDownAtEachUnload)
{
    ZAVO_SKIP_WITHOUT_ALLOCATION_HOOK();
    WarningCounter warnings;
    HeapTotals afterFirstCycle;
    HeapTotals afterLastCycle;
    for (int cycle = 0; cycle <= kCycles; ++cycle)
    {
#if defined(__linux__)
        g_teardowns = TeardownLog{};
        g_teardowns.recording = true;
#endif
        {
            loader::ModuleLibrary library(kModulePath);
#if defined(__linux__)
            g_teardowns.recording = false;
            ASSERT_FALSE(g_teardowns.registered.empty()) << "the registry's table has one";
#endif
            ASSERT_NO_FATAL_FAILURE(RunOneSession(library, cycle));
#if defined(__linux__)
            EXPECT_TRUE(g_teardowns.ran.empty()) << "torn down before the unload";
#endif
            library.Close();
            ASSERT_FALSE(loader::ModuleLibrary::IsLoaded(kModulePath)) << "cycle " << cycle;
        }
#if defined(__linux__)
        EXPECT_EQ(g_teardowns.ran,
                  std::vector<int>(g_teardowns.registered.rbegin(), g_teardowns.registered.rend()))
            << "cycle " << cycle;
#endif
        // The first cycle leaves what the platform libraries keep for the process, such as
        // the interned class-type texts; every later cycle must leave nothing at all. On
        // Windows the module's DLL carries its own C++ runtime, whose allocations this
        // program's operator new never sees, so the totals say nothing about it there.
        if (!kHeapTotalsSeeTheModule)
        {
            continue;
        }
        if (cycle == 0)
        {
            afterFirstCycle = CurrentHeapTotals();
        }
        else
        {
            afterLastCycle = CurrentHeapTotals();
            ASSERT_EQ(afterLastCycle, afterFirstCycle) << "cycle " << cycle;
        }
    }
    EXPECT_EQ(warnings.Count(), kWarningsPerSession * (kCycles + 1));
#if defined(__linux__)
    std::printf("[load/unload] %d cycles; teardowns the module registered at each load: %zu, "
                "run at each unload in reverse order\n",
                kCycles, g_teardowns.registered.size());
#endif
    if (kHeapTotalsSeeTheModule)
    {
        std::printf("[load/unload] %d cycles; bytes leaked after the first: %lld\n", kCycles,
                    static_cast<long long>(afterLastCycle.liveBytes - afterFirstCycle.liveBytes));
    }
}

#if defined(_WIN32)

// What a load and unload of the module could leave behind in the process, counted by the
// system rather than by this program's operator new, which never sees the DLL's own runtime.
struct ProcessResources
{
    DWORD handles = 0;
    int freeTlsSlots = 0;
    std::size_t busyHeapBytes = 0;
};

// Counted by asking after each handle value in turn: Wine answers no GetProcessHandleCount.
DWORD OpenHandles()
{
    constexpr std::uintptr_t kHandleValues = 1U << 16U;
    DWORD open = 0;
    for (std::uintptr_t value = 4; value < kHandleValues; value += 4)
    {
        DWORD flags = 0;
        // NOLINTNEXTLINE(performance-no-int-to-ptr): a handle is a number the system gave out
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) != FALSE)
        {
            ++open;
        }
    }
    return open;
}

int FreeTlsSlots()
{
    std::vector<DWORD> taken;
    for (DWORD slot = TlsAlloc(); slot != TLS_OUT_OF_INDEXES; slot = TlsAlloc())
    {
        taken.push_back(slot);
    }
    for (const DWORD slot : taken)
    {
        TlsFree(slot);
    }
    return static_cast<int>(taken.size());
}

std::size_t BusyHeapBytes()
{
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    std::size_t busy = 0;
    for (const HANDLE heap : heaps)
    {
        HeapLock(heap);
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry) != FALSE)
        {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
            {
                busy += entry.cbData;
            }
        }
        HeapUnlock(heap);
    }
    return busy;
}

// Counted and printed at once, so that a run the process does not survive still shows them.
ProcessResources CountedProcessResources(int cycle)
{
    ProcessResources resources;
    resources.handles = OpenHandles();
    resources.freeTlsSlots = FreeTlsSlots();
    resources.busyHeapBytes = BusyHeapBytes();
    std::printf("[reload] after cycle %d: %lu handles, %d free TLS slots, %zu busy heap bytes\n",
                cycle, static_cast<unsigned long>(resources.handles), resources.freeTlsSlots,
                resources.busyHeapBytes);
    std::fflush(stdout);
    return resources;
}

// A process has 1,088 TLS slots: a cycle that kept one would end the process long before.
constexpr int kResourceCycles = 2000;
// Room for the system's own bookkeeping, which may move by a block between two counts; a cycle
// that kept as little as three bytes would pass it over the run (the C++ runtime's emergency
// pool alone is about 70 KiB).
constexpr std::size_t kHeapNoiseBytes = 4096;

TEST(LoadUnloadTest, ReloadingKeepsNoHandleTlsSlotOrHeapBlockPerCycle)
{
    WarningCounter warnings;
    (void)CountedProcessResources(0);
    ProcessResources afterFirstCycle;
    ProcessResources afterLastCycle;
    for (int cycle = 1; cycle <= kResourceCycles; ++cycle)
    {
        {
            loader::ModuleLibrary library(kModulePath);
            ASSERT_NO_FATAL_FAILURE(RunOneSession(library, cycle));
        }
        ASSERT_FALSE(loader::ModuleLibrary::IsLoaded(kModulePath)) << "cycle " << cycle;
        if (cycle == 1)
        {
            afterFirstCycle = CountedProcessResources(cycle);
        }
        else if (cycle == 10 || cycle == 100 || cycle == 1000 || cycle == kResourceCycles)
        {
            afterLastCycle = CountedProcessResources(cycle);
        }
    }
    EXPECT_EQ(afterLastCycle.handles, afterFirstCycle.handles);
    EXPECT_EQ(afterLastCycle.freeTlsSlots, afterFirstCycle.freeTlsSlots);
    EXPECT_LT(afterLastCycle.busyHeapBytes, afterFirstCycle.busyHeapBytes + kHeapNoiseBytes);
    EXPECT_EQ(warnings.Count(), kWarningsPerSession * kResourceCycles);
}

#endif

} // namespace
} // namespace zavo::testing

#if defined(__linux__)
// Replaces the C library's __cxa_atexit for this program and every library it loads; the
// C library's own is found behind it. Default visibility, so the loader binds the module's
// calls to it. Only the module's registrations are recorded: those
// made while it loads, for an object inside the module.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" __attribute__((visibility("default"))) int __cxa_atexit(void (*function)(void*),
                                                                   void* object, void* library)
{
    using Register = int (*)(void (*)(void*), void*, void*);
    static const auto real = reinterpret_cast<Register>(dlsym(RTLD_NEXT, "__cxa_atexit"));
    using zavo::testing::g_teardowns;
    Dl_info where{};
    if (g_teardowns.recording && dladdr(object, &where) != 0 && where.dli_fname != nullptr &&
        std::filesystem::path(where.dli_fname).filename() == zavo::testing::kModulePath.filename())
    {
        auto* teardown =
            static_cast<zavo::testing::Teardown*>(std::malloc(sizeof(zavo::testing::Teardown)));
        if (teardown == nullptr)
        {
            return -1;
        }
        *teardown = {function, object, g_teardowns.next++};
        g_teardowns.registered.push_back(teardown->registration);
        return real(&zavo::testing::RunTeardown, teardown, library);
    }
    return real(function, object, library);
}
#endif
