// Caches under concurrent use, meant for the thread sanitizer: first calls of every
// ClassType from many threads at once, and distinct caches used on distinct threads.
#include "CacheTraits.h"
#include "StartGate.h"
#include "WarningExpectations.h"
#include "WarningSinks.h"

#include "zavo/UniqueString.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

namespace zavo::testing
{
namespace
{

constexpr int kThreads = 16;

struct ClassTypeNames
{
    const char* name;
    const char* (*classType)();
};

const std::array<ClassTypeNames, 8> kClassTypes{{
    {"ElementOwnerManager", &ElementOwnerManager::ClassType},
    {"ElementOccupantManager", &ElementOccupantManager::ClassType},
    {"ElementVersionManager", &ElementVersionManager::ClassType},
    {"ElementEditPrivilegeManager", &ElementEditPrivilegeManager::ClassType},
    {"IElementOwnerManager", &IElementOwnerManager::InterfaceType},
    {"IElementOccupantManager", &IElementOccupantManager::InterfaceType},
    {"IElementVersionManager", &IElementVersionManager::InterfaceType},
    {"IElementEditPrivilegeManager", &IElementEditPrivilegeManager::InterfaceType},
}};

// CTest runs every test in a process of its own, so these are the first calls of the
// process: nothing in the module or the platform asks for a class type at load.
TEST(ClassTypeConcurrencyTest, FirstCallsFromManyThreadsAtOnceAllGetTheInternedText)
{
    ASSERT_EQ(UniqueString::Find("ElementOwnerManager", false), nullptr)
        << "a class type was asked for before the test";

    std::vector<std::array<const char*, kClassTypes.size()>> seen(kThreads);
    RunOnThreadsAtOnce(kThreads,
                       [&seen](int thread)
                       {
                           // Each thread walks the classes from a different one, so that every
                           // class has several first callers at once.
                           for (std::size_t step = 0; step < kClassTypes.size(); ++step)
                           {
                               const std::size_t index = (step + thread) % kClassTypes.size();
                               seen[thread][index] = kClassTypes[index].classType();
                           }
                       });

    for (std::size_t index = 0; index < kClassTypes.size(); ++index)
    {
        const UniqueString* interned = UniqueString::Find(kClassTypes[index].name, false);
        ASSERT_NE(interned, nullptr) << kClassTypes[index].name;
        for (int thread = 0; thread < kThreads; ++thread)
        {
            EXPECT_EQ(seen[thread][index], interned->GetContent().c_str())
                << kClassTypes[index].name << " on thread " << thread;
        }
    }
}

// Distinct caches share no state of the module, so each thread may use its own without a
// lock; warnings from all of them go to one sink.
template <class Traits> class CacheConcurrencyTest : public ::testing::Test
{
};
using AllCaches = ::testing::Types<OwnerTraits, OccupantTraits, VersionTraits, EditPrivilegeTraits>;
TYPED_TEST_SUITE(CacheConcurrencyTest, AllCaches);

TYPED_TEST(CacheConcurrencyTest, DistinctCachesOnDistinctThreadsKeepTheirOwnEntries)
{
    constexpr int kCacheThreads = 8;
    constexpr int kRounds = 500;
    WarningCapture warnings;
    std::vector<typename TypeParam::Cache> caches(kCacheThreads);
    RunOnThreadsAtOnce(kCacheThreads,
                       [&caches](int thread)
                       {
                           typename TypeParam::Interface& api = caches[thread];
                           for (int round = 0; round < kRounds; ++round)
                           {
                               api.Set(ElementId(round % 50), TypeParam::Sample(thread));
                               api.Set(ElementId(-1 - round), TypeParam::Sample(thread)); // warns
                               TypeParam::BatchGet(api, Ids({round % 50, -3, 7}));
                               api.Delete(ElementId((round + 25) % 50));
                           }
                           api.QueryObject(TypeParam::Cache::ClassType());
                       });

    for (int thread = 0; thread < kCacheThreads; ++thread)
    {
        for (const auto& [element, value] : caches[thread].GetAll())
        {
            EXPECT_EQ(value, TypeParam::Sample(thread)) << "cache " << thread;
        }
        EXPECT_FALSE(caches[thread].GetAll().empty());
    }
    EXPECT_EQ(warnings.Warnings().size(), static_cast<std::size_t>(kCacheThreads * kRounds));
}

} // namespace
} // namespace zavo::testing
