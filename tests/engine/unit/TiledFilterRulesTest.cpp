/*
 * Pins the rules the tiled filter applies before any pixel is touched: the tile plan for other
 * largest tiles and very short axes, the largest tile chosen from the image's aspect ratio, the
 * progress step per tile, and the blend ramp used across tile seams. Each is a pure function,
 * checked on exact values and on properties over many lengths.
 */
#include "tiledfilter/TiledFilter.h"
#include "tiling/BlendRamp.h"
#include "tiling/TilePlan.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

TEST(TilePlanForTheTiledFilter, ShorterLargestTilesAndTinyAxes)
{
    struct Case {
        int32_t length, largest;
        AxisTiles expected;
    } const cases[] = {
        {3, 640, {1, 16, 16}},      {800, 1024, {1, 800, 800}}, {4000, 853, {7, 864, 523}},
        {2240, 640, {6, 640, 321}}, {300, 640, {1, 304, 304}},
    };
    for (const Case& c : cases) {
        const AxisTiles plan = planTiles(c.length, c.largest, 0.4f);
        EXPECT_EQ(plan.count, c.expected.count) << c.length;
        EXPECT_EQ(plan.length, c.expected.length) << c.length;
        EXPECT_EQ(plan.step, c.expected.step) << c.length;
    }
    // Every largest tile the tiled filter uses: a single tile overhangs by at most 15 pixels,
    // several overlap.
    for (int32_t largest : {640, 853, 1024, 1280})
        for (int32_t length = 1; length < 20000; length += 7) {
            const AxisTiles plan = planTiles(length, largest, 0.4f);
            ASSERT_GE(plan.step, 1);
            // Every tile length is a multiple of 16, whatever the axis or the largest tile.
            ASSERT_EQ(plan.length % 16, 0);
            // A single tile may reach past the axis end, but only by the rounding to 16.
            if (plan.count == 1)
                ASSERT_LT(plan.length - length, 16) << length;
            else
                ASSERT_LT(plan.step, plan.length) << length;
        }
}

TEST(TiledFilterRules, LargestTileFollowsTheAspectRatio)
{
    struct Case {
        int32_t width, height;
        TileSize tile;
    } const cases[] = {
        {1000, 800, {1280, 1024}}, {800, 1000, {1024, 1280}}, {1000, 3000, {640, 1280}}, {3000, 1000, {1280, 640}},
        {1, 1, {1280, 1280}},      {6000, 4000, {1280, 853}}, {2000, 1000, {1280, 640}}, {1000, 2000, {640, 1280}},
    };
    for (const Case& c : cases) {
        const TileSize t = largestTile(c.width, c.height);
        EXPECT_EQ(t.width, c.tile.width) << c.width << " x " << c.height;
        EXPECT_EQ(t.height, c.tile.height) << c.width << " x " << c.height;
    }
}

TEST(TiledFilterRules, ProgressStepDividesTenThousandByThePlannedTiles)
{
    // 10000 divided by the product of the two counts, truncated: 36 tiles give 277 and 49 give
    // 204. At 200000 x 200000 the product does not fit 32 bits, and the result must still be 0.
    EXPECT_EQ(progressStep(1, 1), 10000);
    EXPECT_EQ(progressStep(6, 6), 277);
    EXPECT_EQ(progressStep(7, 7), 204);
    EXPECT_EQ(progressStep(200000, 200000), 0);  // no 32-bit overflow
}

TEST(BlendRamp, ShortRampsLeaveOutBothEnds)
{
    // Ramps of up to 3 samples are k / (n + 1) for k from 1 to n, with 0 and 1 left out; a ramp of
    // length 0 is the single weight 1.
    EXPECT_EQ(blendRamp(0, kSeamWindowAlpha), std::vector<float>{1.0f});
    EXPECT_EQ(blendRamp(1, kSeamWindowAlpha), std::vector<float>{0.5f});
    EXPECT_EQ(blendRamp(2, kSeamWindowAlpha), (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f}));
    EXPECT_EQ(blendRamp(3, kSeamWindowAlpha), (std::vector<float>{0.25f, 0.5f, 0.75f}));
}

TEST(BlendRamp, LongRampsRiseFromExactlyZeroToExactlyOne)
{
    // The lengths include the overlaps the tiled filter really uses, such as 1360 for a
    // 2000-sample axis.
    for (int32_t n : {4, 5, 8, 31, 454, 535, 540, 767, 1360}) {
        const std::vector<float> r = blendRamp(n, kSeamWindowAlpha);
        ASSERT_EQ(r.size(), static_cast<size_t>(n));
        EXPECT_EQ(r.front(), 0.0f) << n;
        EXPECT_EQ(r.back(), 1.0f) << n;
        // The window's last value is 0, so the last two weights are both 1.
        EXPECT_EQ(r[static_cast<size_t>(n) - 2], 1.0f) << n;
        for (size_t k = 1; k < r.size(); ++k)
            ASSERT_LE(r[k - 1], r[k]) << n << " at " << k;
        // S-shaped and symmetric: about half way at the middle.
        if (n > 8) {
            // The allowed error of 3 / n narrows as the ramp gets longer.
            EXPECT_NEAR(r[static_cast<size_t>(n) / 2], 0.5f, 3.0f / n) << n;
        }
    }
}

}  // namespace
}  // namespace ov
