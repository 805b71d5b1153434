// The owner cache: the shared suites it runs.
#include "suites/CacheConventionsSuite.h"
#include "suites/CacheSpecialMembersSuite.h"
#include "suites/ReverseLookupSuite.h"

#include <gtest/gtest.h>

namespace zavo::testing
{
namespace
{

// The shared suites this class runs follow from its description.
static_assert(OwnerTraits::kReverseLookup && !OwnerTraits::kMoveMembers);
INSTANTIATE_TYPED_TEST_SUITE_P(Owner, CacheConventionsTest, ::testing::Types<OwnerTraits>);
INSTANTIATE_TYPED_TEST_SUITE_P(Owner, CopyOnlyCacheTest, ::testing::Types<OwnerTraits>);
INSTANTIATE_TYPED_TEST_SUITE_P(Owner, ReverseLookupCacheTest, ::testing::Types<OwnerTraits>);

} // namespace
} // namespace zavo::testing
