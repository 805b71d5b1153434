#include "zavo/ElementIdHash.h"
#include "zavo/HeaderPortability.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

// The program runs at the language level its build names, which the host's inline copies of
// the headers are compiled at.
#if ZAVO_TEST_CXX_STANDARD == 17
static_assert(ZAVO_LANGUAGE_LEVEL == 201703L, "this test program must be C++17");
#else
static_assert(ZAVO_LANGUAGE_LEVEL == 202002L, "this test program must be C++20");
#endif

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

// The hash folds the four zero high bytes of an id below 2^32 into one multiplication.
// These ids lie on both sides of that boundary and of every byte boundary below it; each
// must hash as the plain loop over all eight bytes does.
TEST(ElementIdHashTest, FoldedHighBytesHashAsTheByteLoop)
{
    auto byteLoop = [](std::int64_t id)
    {
        auto bits = static_cast<std::uint64_t>(id);
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        for (int byteIndex = 0; byteIndex < 8; ++byteIndex)
        {
            hash ^= bits & 0xffU;
            hash *= 0x100000001b3ULL;
            bits >>= 8U;
        }
        return static_cast<std::size_t>(hash);
    };
    std::vector<std::int64_t> ids;
    for (int shift = 0; shift < 64; ++shift)
    {
        // Unsigned arithmetic: at bit 63 the signed forms would overflow.
        const std::uint64_t bit = std::uint64_t{1} << static_cast<unsigned>(shift);
        for (const std::uint64_t near : {bit, bit - 1, bit + 1, 0 - bit})
        {
            ids.push_back(static_cast<std::int64_t>(near));
        }
    }
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    for (int count = 0; count < 1000; ++count)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        ids.push_back(static_cast<std::int64_t>(state >> 32U));
        ids.push_back(static_cast<std::int64_t>(state));
    }
    for (const std::int64_t id : ids)
    {
        EXPECT_EQ(ElementIdHash{}(ElementId(id)), byteLoop(id)) << id;
    }
}

// Usable in constant expressions, as the platform's functor is.
static_assert(ElementIdHash{}(ElementId(42)) == static_cast<std::size_t>(0xff3add6b3789daefULL));
static_assert(ElementIdHash{}(ElementId(-1)) == static_cast<std::size_t>(0x8cf51a8bfca3883dULL));

TEST(ElementIdTest, EqualityIsByValue)
{
    EXPECT_EQ(ElementId(5), ElementId(5));
    EXPECT_NE(ElementId(5), ElementId(-5));
    EXPECT_EQ(ElementId(-9).AsInt64(), -9);
}

} // namespace
} // namespace zavo
