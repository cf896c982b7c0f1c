// Host rows to 32-bit display rows: 8-bit pixels to opaque BGR, 16-bit samples shifted and
// saturated, nothing for an empty size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "image/HostRowConversion.h"

namespace {

std::vector<uchar> rows16(const std::vector<std::uint16_t>& samples)
{
    std::vector<uchar> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

TEST(HostRowConversion, EightBitPixelsBecomeBgrOpaque)
{
    // Two rows of two pixels, source rows 8 bytes apart, destination rows 12 bytes apart.
    const uchar src[16] = {10, 20, 30, 1, 2, 3, 99, 99, 40, 50, 60, 4, 5, 6, 99, 99};
    std::vector<uchar> dst(24, 0xAB);
    rgb8ToQImage(2, 2, src, 8, dst.data(), 12);
    const std::vector<uchar> expected = {30, 20, 10, 255, 3, 2, 1, 255, 0xAB, 0xAB, 0xAB, 0xAB,
                                         60, 50, 40, 255, 6, 5, 4, 255, 0xAB, 0xAB, 0xAB, 0xAB};
    EXPECT_EQ(dst, expected);
}

TEST(HostRowConversion, SixteenBitSamplesShiftBySevenAndSaturate)
{
    const std::vector<uchar> src = rows16({32639, 32640, 32768, 65535, 127, 128});
    std::vector<uchar> dst(8, 0);
    rgb16ToQImage(2, 1, src.data(), int(src.size()), dst.data(), 8);
    const std::vector<uchar> expected = {255, 255, 254, 255, 1, 0, 255, 255};
    EXPECT_EQ(dst, expected);
}

TEST(HostRowConversion, NothingHappensForAnEmptySize)
{
    const uchar src[6] = {1, 2, 3, 4, 5, 6};
    std::vector<uchar> dst(8, 0xAB);
    for (auto [w, h] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-1, 1}, std::pair{1, -5}}) {
        rgb8ToQImage(w, h, src, 6, dst.data(), 8);
        rgb16ToQImage(w, h, src, 6, dst.data(), 8);
    }
    EXPECT_EQ(dst, std::vector<uchar>(8, 0xAB));
}

}  // namespace
