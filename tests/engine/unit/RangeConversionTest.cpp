/*
 * Tests the conversion between 8-bit samples and the 0 … 32768 host range. convertU8toU15
 * multiplies by 128. The results of convertU15toU8 fit (v − 128) / 128 rounded half to even and
 * clamped to 0 … 255, so a round trip lowers every nonzero value by one. Both take a source
 * pointer and row byte count, a region width and height, then a destination pointer and row byte
 * count; they write only the region and do nothing for empty or negative sizes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AddressSpan.h"
#include "pixels/RangeConversion.h"

namespace ov {
namespace {

uint16_t toU15(uint8_t v)
{
    // Starting from 0xFFFF shows whether the call wrote anything.
    uint16_t out = 0xFFFF;
    convertU8toU15(&v, 1, 1, 1, reinterpret_cast<uint8_t*>(&out), 2);
    return out;
}

uint8_t toU8(uint16_t v)
{
    uint8_t out = 0xEE;
    convertU15toU8(reinterpret_cast<const uint8_t*>(&v), 2, 1, 1, &out, 1);
    return out;
}

TEST(RangeConversion, EightBitsIntoTheHostRange)
{
    // Each value is multiplied by 128, so 255 gives 32640, short of 32768.
    EXPECT_EQ(toU15(0), 0);
    EXPECT_EQ(toU15(1), 128);
    EXPECT_EQ(toU15(128), 16384);
    EXPECT_EQ(toU15(255), 32640);
}

TEST(RangeConversion, HostRangeIntoEightBitsWithTiesToEven)
{
    struct Case {
        uint16_t in;
        uint8_t out;
    };
    // E.g. 192 → 0.5 → 0 and 320 → 1.5 → 2 by ties to even, while 0 → -1 clamps to 0 and 65535
    // clamps to 255.
    for (const Case& c :
         {Case{0, 0}, Case{128, 0}, Case{192, 0}, Case{193, 1}, Case{319, 1}, Case{320, 2}, Case{448, 2}, Case{449, 3},
          Case{32640, 254}, Case{32704, 254}, Case{32705, 255}, Case{32768, 255}, Case{65535, 255}})
        EXPECT_EQ(toU8(c.in), c.out) << c.in;
}

TEST(RangeConversion, EightBitRoundTripLosesOneLevel)
{
    // v·128 converts back through (128v − 128) / 128 = v − 1, and 0 clamps to 0.
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(toU8(toU15(static_cast<uint8_t>(v))), v == 0 ? 0 : v - 1) << v;
}

TEST(RangeConversion, RowsAtTheirRowByteCountsAndNothingBeyondTheRegion)
{
    // 3 x 2 region in padded rows; the padding must stay as it was.
    std::vector<uint8_t> src = {1, 2, 3, 99, 4, 5, 6, 99};
    std::vector<uint8_t> dst(2 * 9, 0xCC);  // 16-bit rows of 9 bytes: odd addresses in row 1
    convertU8toU15(src.data(), 4, 3, 2, dst.data(), 9);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            uint16_t v;
            std::memcpy(&v, &dst[static_cast<size_t>(y * 9 + 2 * x)], 2);
            EXPECT_EQ(v, 128 * src[static_cast<size_t>(y * 4 + x)]);
        }
        for (int b = 6; b < 9; ++b)
            EXPECT_EQ(dst[static_cast<size_t>(y * 9 + b)], 0xCC);
    }
    std::vector<uint8_t> back(2 * 5, 0xCC);
    convertU15toU8(dst.data(), 9, 3, 2, back.data(), 5);
    // Each value v·128 comes back as v − 1, so 1 … 6 become 0 … 5, and bytes 3 and 4 of each
    // 5-byte row keep 0xCC.
    EXPECT_EQ(back, (std::vector<uint8_t>{0, 1, 2, 0xCC, 0xCC, 3, 4, 5, 0xCC, 0xCC}));
}

TEST(RangeConversion, EmptyRegionsWriteNothing)
{
    uint8_t src[4] = {9, 9, 9, 9};
    uint8_t dst[8];
    std::memset(dst, 0xCC, sizeof dst);
    // Zero and negative widths or heights must write nothing in either direction.
    for (auto [w, h] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{-1, 2}, std::pair{2, -5}}) {
        convertU8toU15(src, 2, w, h, dst, 4);
        convertU15toU8(dst, 4, w, h, src, 2);
    }
    for (uint8_t b : dst)
        EXPECT_EQ(b, 0xCC);
    for (uint8_t b : src)
        EXPECT_EQ(b, 9);
}

TEST(RangeConversion, RowsBeyond2GiB)
{
    // Row 2 starts 2^31 bytes in: a 32-bit offset would wrap to a wild address.
    const test::AddressSpan src(test::kThreeGiB, true), dst(test::kThreeGiB, true);
    ASSERT_NE(src.get(), nullptr);
    ASSERT_NE(dst.get(), nullptr);
    constexpr int32_t kRowBytes = 1 << 30;
    for (int y = 0; y < 3; ++y)
        src.get()[ptrdiff_t{y} * kRowBytes] = static_cast<uint8_t>(10 + y);
    convertU8toU15(src.get(), kRowBytes, 1, 3, dst.get(), kRowBytes);
    uint16_t last;
    std::memcpy(&last, dst.get() + ptrdiff_t{2} * kRowBytes, 2);
    EXPECT_EQ(last, 12 * 128);
    convertU15toU8(dst.get(), kRowBytes, 1, 3, src.get() + 1, kRowBytes);
    // 12·128 = 1536 converts back to 11 because of the one-level loss.
    EXPECT_EQ(src.get()[ptrdiff_t{2} * kRowBytes + 1], 11);
}

}  // namespace
}  // namespace ov
