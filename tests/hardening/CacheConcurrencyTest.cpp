// Caches under concurrent use, meant for the thread sanitizer: distinct caches used on
// distinct threads.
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

// Distinct caches share no state of the module, so each thread may use its own without a
// lock; warnings from all of them go to one sink.
template <class Traits> class CacheConcurrencyTest : public ::testing::Test
{
};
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
