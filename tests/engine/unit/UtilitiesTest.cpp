#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "frame/EngineError.h"
#include "utils/GaussianStructuringElement.h"
#include "utils/ReplicateBorder.h"

namespace ov {
namespace {

TEST(ReplicateBorder8u, AllFourBandsOfOneOnAFourByThreeBuffer)
{
    // The two bytes after each row must stay as they were.
    std::vector<uint8_t> buffer = {1, 2, 3, 4, 77, 77, 5, 6, 7, 8, 77, 77, 9, 10, 11, 12, 77, 77};
    replicateBorder8u(buffer.data(), 6, 4, 3, 1, 1, 1, 1);
    // a = pixel (1, 1) = 6, b = pixel (2, 1) = 7 before the call.
    EXPECT_EQ(buffer, (std::vector<uint8_t>{6, 6, 7, 7, 77, 77, 6, 6, 7, 7, 77, 77, 6, 6, 7, 7, 77, 77}));
}

struct BandCase {
    int32_t left, top, right, bottom;
    std::vector<float> expected;  // 4 x 4, row by row
};
void PrintTo(const BandCase& c, std::ostream* os)
{
    *os << "left " << c.left << " top " << c.top << " right " << c.right << " bottom " << c.bottom;
}

class ReplicateBorderPlane : public ::testing::TestWithParam<BandCase> {};

TEST_P(ReplicateBorderPlane, FillsTheBandsFromTheNearestInnerPixels)
{
    GIMG<float> plane(4, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            plane.pixel(x, y)[0] = static_cast<float>(10 * y + x);
    const BandCase& c = GetParam();
    replicateBorder(plane, c.left, c.top, c.right, c.bottom);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(plane.pixel(x, y)[0], c.expected[static_cast<size_t>(4 * y + x)]) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Bands, ReplicateBorderPlane,
    ::testing::Values(
        // Right 1, bottom 2: column 3 repeats column 2; rows 2 and 3 repeat row 1, ending in pixel (2, 1).
        BandCase{0, 0, 1, 2, {0, 1, 2, 2, 10, 11, 12, 12, 10, 11, 12, 12, 10, 11, 12, 12}},
        // No bands: unchanged.
        BandCase{0, 0, 0, 0, {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33}},
        // Negative widths are skipped like 0.
        BandCase{-1, -2, -3, -1, {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33}},
        // Left 2, top 1: corner block takes the inner corner pixel (2, 1).
        BandCase{2, 1, 0, 0, {12, 12, 12, 13, 12, 12, 12, 13, 22, 22, 22, 23, 32, 32, 32, 33}}));

TEST(ReplicateBorderPlane, WorksOnTheRegionOfInterestOnly)
{
    GIMG<float> plane(5, 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x)
            plane.pixel(x, y)[0] = static_cast<float>(10 * y + x);
    plane.shiftOrigin(1, 1);  // 4 x 4 region from (1, 1)
    replicateBorder(plane, 1, 0, 0, 0);
    plane.resetRoi();
    EXPECT_EQ(plane.pixel(0, 1)[0], 10.0f);  // outside the region: untouched
    EXPECT_EQ(plane.pixel(1, 1)[0], 12.0f);
    EXPECT_EQ(plane.pixel(1, 4)[0], 42.0f);
}

std::vector<int32_t> element(float s, int32_t n, int32_t scale)
{
    SignalPtr<int32_t> table = gaussianStructuringElement(s, n, scale);
    return std::vector<int32_t>(table.get(), table.get() + static_cast<ptrdiff_t>(n) * n);
}

TEST(GaussianStructuringElement, KnownElements)
{
    EXPECT_EQ(element(1.0f, 3, 255), (std::vector<int32_t>{-161, -100, -161, -100, 0, -100, -161, -100, -161}));
    EXPECT_EQ(element(0.5f, 3, 255), (std::vector<int32_t>{-220, -161, -220, -161, 0, -161, -220, -161, -220}));
    EXPECT_EQ(element(2.0f, 1, 255), (std::vector<int32_t>{0}));
    // An even size has no centre element: four equal inner elements.
    const std::vector<int32_t> even = element(1.0f, 2, 255);
    EXPECT_EQ(even, (std::vector<int32_t>(4, even[0])));
    EXPECT_LT(even[0], 0);
}

int32_t codeOf(float s, int32_t n)
{
    try {
        gaussianStructuringElement(s, n, 255);
    } catch (const EngineError& e) {
        return e.code;
    }
    return 0;
}

TEST(GaussianStructuringElement, SizesThatCannotBeAllocatedRaise108)
{
    EXPECT_EQ(codeOf(1.0f, 0), 108);
    EXPECT_EQ(codeOf(1.0f, -3), 108);
    // n x n overflows 32 bits: must be refused, not wrapped into a small table.
    EXPECT_EQ(codeOf(1.0f, 100000), 108);
    EXPECT_EQ(codeOf(1.0f, 65536), 108);
}

TEST(GaussianStructuringElement, DegenerateVarianceGivesDefinedValues)
{
    // s = 0 makes the centre 0 / 0 (NaN) and the rest -inf; s = NaN makes every element NaN.
    EXPECT_EQ(element(0.0f, 3, 255), (std::vector<int32_t>{-255, -255, -255, -255, 0, -255, -255, -255, -255}));
    EXPECT_EQ(element(std::numeric_limits<float>::quiet_NaN(), 2, 255), (std::vector<int32_t>(4, 0)));
}

}  // namespace
}  // namespace ov
