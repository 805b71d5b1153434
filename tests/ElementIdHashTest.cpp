#include "zavo/ElementIdHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace zavo
{
namespace
{

// Reference values of 64-bit FNV-1a over the eight little-endian bytes of each id,
// computed outside this code base.
TEST(ElementIdHashTest, IsFnv1aOverTheLittleEndianBytesOfTheId)
{
    struct Case
    {
        std::int64_t id;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {0, 0xa8c7f832281a39c5ULL},
        {1, 0x89cd31291d2aefa4ULL},
        {42, 0xff3add6b3789daefULL},
        {-1, 0x8cf51a8bfca3883dULL},
        {0x0102030405060708, 0x0c6d4496e17859d5ULL},
        {std::numeric_limits<std::int64_t>::min(), 0xa8c7783228196045ULL},
        {std::numeric_limits<std::int64_t>::max(), 0x8cf59a8bfca461bdULL},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ElementIdHash{}(ElementId(c.id)), static_cast<std::size_t>(c.hash)) << c.id;
    }
}

TEST(ElementIdTest, EqualityIsByValue)
{
    EXPECT_EQ(ElementId(5), ElementId(5));
    EXPECT_NE(ElementId(5), ElementId(-5));
    EXPECT_EQ(ElementId(-9).AsInt64(), -9);
}

} // namespace
} // namespace zavo
