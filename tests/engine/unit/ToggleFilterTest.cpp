#include "smoothing/ToggleFilter.h"
#include "image/ImageAllocation.h"
#include "image/SignalAllocation.h"
#include "support/ImageFill.h"
#include "support/ToggleFilterReference.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace ov {
namespace {

using test::BytePlane;

BytePlane randomPlane(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    BytePlane plane{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
    for (auto& v : plane.pixels)
        v = static_cast<uint8_t>(random() % 7 * 40);
    return plane;
}

BytePlane toggled(const BytePlane& plane, float amount)
{
    GIMG<uint8_t> image(plane.width, plane.height);  // its own, wider row step
    toggleFilter(*test::fill(image, plane), amount);
    return test::contentsOf(image);
}

// Whole passes, fractions and the cap of 32 passes, on shapes down to one pixel wide.
TEST(ToggleFilter, MatchesTheReferenceForEveryKindOfAmount)
{
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 2}, {3, 3}, {6, 6}, {17, 11}, {40, 3}};
    const float amounts[] = {0.5f,  0.07f, 1.0f,  2.0f,  3.7f,
                             32.0f, 40.0f, 40.5f, 1e30f, std::numeric_limits<float>::infinity()};
    unsigned seed = 0;
    for (const auto& shape : shapes)
        for (const float amount : amounts) {
            const BytePlane plane = randomPlane(shape[0], shape[1], ++seed);
            ASSERT_EQ(toggled(plane, amount), test::referenceToggleFilter(plane, amount))
                << shape[0] << " x " << shape[1] << ", amount " << amount;
        }
}

TEST(ToggleFilter, AmountsWithoutAPassLeaveThePlaneAlone)
{
    const BytePlane plane = randomPlane(9, 8, 77);
    for (const float amount : {0.0f, 0.0099f, 0.01f, 0.06f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                               -std::numeric_limits<float>::infinity()})
        EXPECT_EQ(toggled(plane, amount), plane) << amount;
}

TEST(ToggleFilter, HugeAmountsStopAtThirtyTwoPasses)
{
    const BytePlane plane = randomPlane(80, 70, 78);
    EXPECT_EQ(toggled(plane, 1e30f), toggled(plane, 32.0f));
    EXPECT_EQ(toggled(plane, std::numeric_limits<float>::infinity()), toggled(plane, 32.0f));
    EXPECT_EQ(toggled(plane, 40.0f), toggled(plane, 32.0f));
    EXPECT_NE(toggled(plane, 40.5f), toggled(plane, 32.0f));
}

// The centre lies as far from its dilated value (200) as from its eroded one (0) and takes the
// dilated one; the frame is refilled from the interior after each pass.
TEST(ToggleFilter, ATieTakesTheDilatedValue)
{
    const BytePlane plane{3, 3, {0, 0, 0, 0, 100, 0, 0, 0, 200}};
    EXPECT_EQ(toggled(plane, 1.0f), (BytePlane{3, 3, {0, 0, 0, 0, 200, 0, 0, 0, 200}}));
}

// A constant plane stays constant, but the fractional blend's rounding, floor(x a / 255) for
// each weight, takes one level off: 100 blended with itself at weights 128 and 127 gives 99.
TEST(ToggleFilter, ConstantPlaneStaysConstant)
{
    const BytePlane constant{6, 5, std::vector<uint8_t>(30, 100)};
    EXPECT_EQ(toggled(constant, 3.0f), constant);
    EXPECT_EQ(toggled(constant, 0.5f), (BytePlane{6, 5, std::vector<uint8_t>(30, 99)}));
}

// Every plane and row buffer comes from the working memory: once a first tile has taken it, a
// later tile of the same size filters with no memory to be had at all.
TEST(ToggleFilter, LaterTilesTakeNoMemory)
{
    WorkPlanes work;
    const BytePlane first = randomPlane(23, 19, 80);
    GIMG<uint8_t> firstImage(first.width, first.height);
    toggleFilter(*test::fill(firstImage, first), 2.5f, work);

    const BytePlane later = randomPlane(23, 19, 81);
    GIMG<uint8_t> laterImage(later.width, later.height);
    test::fill(laterImage, later);
    {
        ScopedSignalAllocFailure noSignals;
        ScopedAlignedImageAllocFailure noImages;
        toggleFilter(laterImage, 2.5f, work);
    }
    EXPECT_EQ(test::contentsOf(laterImage), test::referenceToggleFilter(later, 2.5f));
}

}  // namespace
}  // namespace ov
