// Whether a cache is exactly of its class, as the batch operations ask it: true for every
// cache the class's constructors make, false for one of a derived class, whichever the
// process made first.
#include "CollaborationCache/internal/CacheDynamicClass.h"
#include "CacheTraits.h"

#include <gtest/gtest.h>

#include <utility>

namespace zavo::testing
{
namespace
{
template <class Traits> class CacheDynamicClassTest : public ::testing::Test
{
protected:
    using Cache = typename Traits::Cache;

    /// A class that adds nothing to the cache's, not even an override.
    struct Derived : Cache
    {
    };
};

TYPED_TEST_SUITE(CacheDynamicClassTest, AllCaches);

// Run alone, as ctest runs each test, the derived object is the first cache of its class in
// the process.
TYPED_TEST(CacheDynamicClassTest, ADerivedObjectMadeFirstIsNotOfTheClass)
{
    const typename TestFixture::Derived derived;
    EXPECT_FALSE(zavo::detail::IsExactlyOfClass<typename TestFixture::Cache>(derived));
    const typename TestFixture::Cache cache;
    EXPECT_TRUE(zavo::detail::IsExactlyOfClass(cache));
}

TYPED_TEST(CacheDynamicClassTest, EveryConstructorMakesAnObjectOfTheClass)
{
    using Cache = typename TestFixture::Cache;
    Cache made;
    EXPECT_TRUE(zavo::detail::IsExactlyOfClass(made));
    const Cache copy(made);
    EXPECT_TRUE(zavo::detail::IsExactlyOfClass(copy));
    const Cache moved(std::move(made));
    EXPECT_TRUE(zavo::detail::IsExactlyOfClass(moved));

    typename TestFixture::Derived derived;
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is under test.
    const typename TestFixture::Derived derivedCopy(derived);
    EXPECT_FALSE(zavo::detail::IsExactlyOfClass<Cache>(derived));
    EXPECT_FALSE(zavo::detail::IsExactlyOfClass<Cache>(derivedCopy));
}
} // namespace
} // namespace zavo::testing
