/*
 * Checks the pixel-type queries for known and unknown codes. For every code, it checks bytes per
 * pixel, channel count and bytes per sample. psPixelAddress must give base + y x rowBytes + x x
 * bytesPerPixel, or null for an unknown code. Offsets beyond 2 GiB must not wrap.
 */
#include <gtest/gtest.h>

#include "AddressSpan.h"
#include "pixels/PixelType.h"

namespace ov {
namespace {

TEST(PixelType, QueriesForEveryCode)
{
    struct Case {
        int32_t code, bytesPerPixel, channels, bytesPerSample;
    };
    // Only codes 1, 3, 5, 6, 7 and 8 are known. Codes 5 and 6 carry 3 channels in 4 or 8 bytes.
    // Unknown codes report 0 bytes and 0 channels but still 1 byte per sample.
    for (const Case& c : {Case{1, 3, 3, 1}, Case{3, 6, 3, 2}, Case{5, 4, 3, 1}, Case{6, 8, 3, 2}, Case{7, 1, 1, 1},
                          Case{8, 2, 1, 2}, Case{0, 0, 0, 1}, Case{2, 0, 0, 1}, Case{4, 0, 0, 1}, Case{9, 0, 0, 1},
                          Case{99, 0, 0, 1}, Case{-1, 0, 0, 1}, Case{2048, 0, 0, 1}}) {
        EXPECT_EQ(psBytesPerPixel(c.code), c.bytesPerPixel) << c.code;
        EXPECT_EQ(psChannelCount(c.code), c.channels) << c.code;
        EXPECT_EQ(psBytesPerSample(c.code), c.bytesPerSample) << c.code;
    }
}

TEST(PixelType, PixelAddress)
{
    uint8_t image[4000];
    uint8_t* p = image;
    // 3 x 1000 + 2 x 4 = 3008 for the 4-byte code 5.
    EXPECT_EQ(psPixelAddress(5, p, 1000, 2, 3), p + 3008);
    EXPECT_EQ(psPixelAddress(1, p, 1000, 2, 3), p + 3006);
    EXPECT_EQ(psPixelAddress(3, p, 100, 1, 2), p + 206);
    EXPECT_EQ(psPixelAddress(6, p, 100, 1, 2), p + 208);
    EXPECT_EQ(psPixelAddress(7, p, 100, 1, 2), p + 201);
    EXPECT_EQ(psPixelAddress(8, p, 100, 1, 2), p + 202);
    for (int32_t code : {0, 2, 4, 9, -3})
        EXPECT_EQ(psPixelAddress(code, p, 1000, 2, 3), nullptr) << code;
}

TEST(PixelType, PixelAddressBeyond2GiB)
{
    // A legal 16-bit host image of 20000 x 18000 pixels spans 2.16 GB.
    const test::AddressSpan span(test::kThreeGiB);
    ASSERT_NE(span.get(), nullptr);
    // 17999 x 120000 = 2,159,880,000, above INT32_MAX, plus 19999 x 6 bytes.
    EXPECT_EQ(psPixelAddress(PS_RGB16, span.get(), 120000, 19999, 17999) - span.get(),
              ptrdiff_t{17999} * 120000 + ptrdiff_t{19999} * 6);
}

}  // namespace
}  // namespace ov
