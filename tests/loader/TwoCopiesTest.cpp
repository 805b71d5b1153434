// Two copies of the module in one process under different names, the first loaded with its
// symbols made global, as a platform that loads a newer module beside an older one would:
// each copy's caches run that copy's own code, and each copy unloads when it is closed.
#include "ModuleSymbols.h"

#include "CacheKindList.h"

#include "zavo/ICollaborationCacheComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace zavo::loader
{
namespace
{

#if defined(__linux__)

const std::filesystem::path kModulePath = ZAVO_MODULE_PATH;
const std::filesystem::path kCopiesFolder = ZAVO_MODULE_COPIES_DIR;

// Returns the file of the library that holds `address`; empty when none does.
std::filesystem::path LibraryHolding(const void* address)
{
    Dl_info where{};
    if (dladdr(address, &where) == 0 || where.dli_fname == nullptr)
    {
        return {};
    }
    return std::filesystem::path(where.dli_fname).filename();
}

bool IsLoaded(const std::filesystem::path& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
    {
        dlclose(handle);
    }
    return handle != nullptr;
}

// Expects of the copy's registered component and a cache of each kind made with it that
// every cache's vtable, and the functions in its slots, are the copy's own.
void ExpectCachesOfCopy(void* library, const std::filesystem::path& copy)
{
    const auto initialize =
        reinterpret_cast<AddinEntryFunction>(dlsym(library, kInitializeAddinSymbol));
    const auto unInitialize =
        reinterpret_cast<AddinEntryFunction>(dlsym(library, kUnInitializeAddinSymbol));
    ASSERT_NE(initialize, nullptr);
    ASSERT_NE(unInitialize, nullptr);
    initialize();
    const ICollaborationCacheComponent* component = ICollaborationCacheComponent::GetRegistered();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(LibraryHolding(*reinterpret_cast<void* const*>(component)), copy.filename());
    std::vector<OwnerPtr<IObject>> caches;
    kinds::ForEachType<kinds::Kinds>([&]<class Kind>(std::type_identity<Kind>)
                                     { caches.emplace_back((component->*Kind::kCreate)()); });
    for (const OwnerPtr<IObject>& cache : caches)
    {
        const void* const* table = *reinterpret_cast<const void* const* const*>(cache.Get());
        EXPECT_EQ(LibraryHolding(table), copy.filename()) << "vtable";
        EXPECT_EQ(LibraryHolding(table[0]), copy.filename()) << "first virtual function";
    }
    unInitialize();
}

TEST(TwoCopiesTest, EachCopyRunsItsOwnCodeAndUnloads)
{
    std::filesystem::create_directories(kCopiesFolder);
    const std::filesystem::path first = kCopiesFolder / "libCollaborationCacheFirst.so";
    const std::filesystem::path second = kCopiesFolder / "libCollaborationCacheSecond.so";
    for (const auto& copy : {first, second})
    {
        std::filesystem::copy_file(kModulePath, copy,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    for (const int secondMode : {RTLD_LOCAL, RTLD_GLOBAL})
    {
        void* firstLibrary = dlopen(first.c_str(), RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(firstLibrary, nullptr) << dlerror();
        void* secondLibrary = dlopen(second.c_str(), RTLD_NOW | secondMode);
        ASSERT_NE(secondLibrary, nullptr) << dlerror();

        ExpectCachesOfCopy(secondLibrary, second);
        ExpectCachesOfCopy(firstLibrary, first);

        // The first is closed while the second stays: nothing of the second holds it.
        EXPECT_EQ(dlclose(firstLibrary), 0);
        EXPECT_FALSE(IsLoaded(first));
        ExpectCachesOfCopy(secondLibrary, second);
        EXPECT_EQ(dlclose(secondLibrary), 0);
        EXPECT_FALSE(IsLoaded(second));
    }
}

#endif

} // namespace
} // namespace zavo::loader
