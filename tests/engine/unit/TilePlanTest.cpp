/*
 * Tests the per-axis tile plan, the scaling of filter values for a decimated preview, the tile
 * overlap chosen from the smoothing area, and the two window functions that seams and filters are
 * built from. Each test pins exact outputs for chosen inputs, so a change of rounding or of a
 * limit shows up as a named case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "pipeline/FilterValues.h"
#include "primitives/WindowFunctions.h"
#include "tiling/TilePlan.h"

namespace ov {
namespace {

struct PlanCase {
    int32_t length;
    AxisTiles expected;
};

TEST(PlanTiles, LargestTile1280WithOverlapFourTenths)
{
    // Up to 1919 one tile, its length rounded up to a multiple of 16 (1 gives 16, 1000 gives
    // 1008). From 1920 two tiles share the axis, and from 2304 tiles are held at 1280. For example
    // 3000 gives four tiles 574 apart, and 3 x 574 + 1280 = 3002 reaches past the end.
    const PlanCase cases[] = {
        {1, {1, 16, 16}},       {500, {1, 512, 512}},    {1000, {1, 1008, 1008}}, {1919, {1, 1920, 1920}},
        {1920, {2, 1600, 960}}, {2000, {2, 1680, 1008}}, {2303, {2, 1920, 1152}}, {2304, {3, 1280, 513}},
        {3000, {4, 1280, 574}}, {5000, {6, 1280, 745}},  {6000, {7, 1280, 787}},
    };
    for (const PlanCase& c : cases) {
        const AxisTiles plan = planTiles(c.length, 1280, 0.4f);
        EXPECT_EQ(plan.count, c.expected.count) << c.length;
        EXPECT_EQ(plan.length, c.expected.length) << c.length;
        EXPECT_EQ(plan.step, c.expected.step) << c.length;
    }
}

TEST(PlanTiles, TilesCoverTheAxisAndStayInsideIt)
{
    for (int32_t length = 1920; length < 20000; length += 37) {
        const AxisTiles plan = planTiles(length, 1280, 0.4f);
        ASSERT_GE(plan.count, 2);
        ASSERT_LE(plan.length, length);
        // The k-th tile at k x step, the last flush with the end: no gap between tiles.
        ASSERT_GE(int64_t{plan.step} * (plan.count - 1) + plan.length, length) << length;
        // A step shorter than the tile makes neighbours overlap, which the seam blending needs.
        ASSERT_LT(plan.step, plan.length) << length;
    }
}

TEST(TileFilterValues, PreviewScaleDividesAreasTwiceAndLengthsOnce)
{
    OvFilterValues values{};
    values.smoothArea = 90000.0f;
    values.detailArea = 900.0f;
    values.smallDetailArea = 9.0f;
    values.edgeSmoothArea = 45.0f;
    values.smallEdgeLength = 30.0f;
    values.edgeFatten = 3.0f;
    values.contrast = 0.7f;
    values.edgeFlags = 2;
    // At dec 3 areas are divided by 9 and lengths by 3: 90000 becomes 10000, 45 becomes 5, 30
    // becomes 10 and 3 becomes 1. Contrast is not scaled, and edge flags 2 becomes 3.
    const OvFilterValues tile = tileFilterValues(values, 3);
    EXPECT_EQ(tile.smoothArea, 10000.0f);
    EXPECT_EQ(tile.detailArea, 100.0f);
    EXPECT_EQ(tile.smallDetailArea, 1.0f);
    EXPECT_EQ(tile.edgeSmoothArea, 5.0f);
    EXPECT_EQ(tile.smallEdgeLength, 10.0f);
    EXPECT_EQ(tile.edgeFatten, 1.0f);
    EXPECT_EQ(tile.contrast, 0.7f);
    EXPECT_EQ(tile.edgeFlags, 3);

    for (int32_t flags : {0, 1, 2, 3, 4, 5, 6, 7, 1000, 1002, 1006, -1}) {
        values.edgeFlags = flags;
        // At any dec above 1 the flags 0, 2, 4 and 6 gain one and every other value, negatives
        // included, is kept; at dec 1 nothing changes.
        const bool normalKind = flags == 0 || flags == 2 || flags == 4 || flags == 6;
        EXPECT_EQ(tileFilterValues(values, 2).edgeFlags, normalKind ? flags + 1 : flags) << flags;
        EXPECT_EQ(tileFilterValues(values, 1).edgeFlags, flags);
    }
    EXPECT_EQ(tileFilterValues(values, 1).smoothArea, 90000.0f);
}

TEST(TileOverlap, FourTenthsForEveryAreaTheEditorCanPass)
{
    // Zero, positive, infinite and NaN areas all give 0.4; only negative areas lower it, with 0.1
    // as the floor reached at -1e6 and below.
    for (float area : {0.0f, 1.0f, 45.0f, 1e6f, 1e30f, std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(tileOverlapFraction(area), 0.4f) << area;
    EXPECT_EQ(tileOverlapFraction(-1e6f), 0.1f);
    EXPECT_EQ(tileOverlapFraction(-std::numeric_limits<float>::infinity()), 0.1f);
    const float between = tileOverlapFraction(-218300.0f);
    EXPECT_GT(between, 0.1f);
    EXPECT_LT(between, 0.4f);
}

TEST(WindowFunctions, BartlettIsATriangleFromZeroToOne)
{
    // The triangle's ends sit at the first and last index, so 4 points give 0, 2/3, 2/3, 0 and
    // never reach 1; one point gives 1 and zero points an empty window.
    EXPECT_EQ(bartlettWindow(5), (std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(bartlettWindow(4), (std::vector<float>{0.0f, 2.0f / 3.0f, 2.0f / 3.0f, 0.0f}));
    EXPECT_EQ(bartlettWindow(1), (std::vector<float>{1.0f}));
    EXPECT_TRUE(bartlettWindow(0).empty());
}

TEST(WindowFunctions, BlackmanIsSymmetricWithZeroEndsAndOneInTheMiddle)
{
    // Both alphas must keep a symmetric window with zero ends, a peak of 1 in the middle and a
    // rise that never falls before it.
    for (float alpha : {-0.05f, -0.16f}) {
        const std::vector<float> w = blackmanWindow(101, alpha);
        EXPECT_NEAR(w[0], 0.0f, 1e-7);
        EXPECT_NEAR(w[100], 0.0f, 1e-7);
        EXPECT_NEAR(w[50], 1.0f, 1e-7);
        for (size_t k = 0; k < 50; ++k) {
            EXPECT_NEAR(w[k], w[100 - k], 1e-7);
            EXPECT_LE(w[k], w[k + 1]) << "rises to the middle";
        }
    }
    // The classic Blackman window (alpha -0.16: 0.42, 0.5, 0.08) at a quarter: 0.34.
    EXPECT_NEAR(blackmanWindow(5, -0.16f)[1], 0.34f, 1e-6);
}

}  // namespace
}  // namespace ov
