// The occupant cache: the shared suites it runs.
#include "suites/CacheConventionsSuite.h"
#include "suites/CacheSpecialMembersSuite.h"
#include "suites/ReverseLookupSuite.h"

#include <gtest/gtest.h>

namespace zavo::testing
{
namespace
{

// The shared suites this class runs follow from its description.
static_assert(OccupantTraits::kReverseLookup && OccupantTraits::kMoveMembers);
INSTANTIATE_TYPED_TEST_SUITE_P(Occupant, CacheConventionsTest, ::testing::Types<OccupantTraits>);
INSTANTIATE_TYPED_TEST_SUITE_P(Occupant, MovableCacheTest, ::testing::Types<OccupantTraits>);
INSTANTIATE_TYPED_TEST_SUITE_P(Occupant, ReverseLookupCacheTest, ::testing::Types<OccupantTraits>);

} // namespace
} // namespace zavo::testing
