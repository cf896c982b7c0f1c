/*
 * Tests computeLuminance and the detail stage, extractDetails, which replaces a luminance plane
 * with signed detail values. Inputs are built from 8-bit levels divided by 255.5, so the stage's
 * own quantisation gets those levels back exactly. twoSquares places a bright and a dark 3 x 3
 * square on a flat background, and the tests check which areas count as detail, the weak-detail
 * removal, the detail curve, and the error code raised when the area filter cannot get memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "detail/DetailStage.h"
#include "detail/Luminance.h"
#include "frame/EngineError.h"
#include "frame/ExportBoundary.h"
#include "support/ScopedAreaFilterMemoryFailure.h"
#include "support/StagePlanes.h"

namespace ov {
namespace {

using test::TestPlane;

// The detail stage with fresh working memory, as for a tile's first call.
void details(GIMG<float>& lum, const DetailParams& params)
{
    AreaFilterScratch scratch;
    extractDetails(lum, params, scratch);
}

TEST(Luminance, FollowsTheOperationOrderExactly)
{
    TestPlane<float> r(37, 5), g(37, 5), b(37, 5), lum(37, 5);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (TestPlane<float>* p : {&r, &g, &b})
        p->forEach([&](int32_t, int32_t, float& v) { v = unit(random); });
    computeLuminance(*r, *g, *b, *lum);
    lum.forEach([&](int32_t x, int32_t y, float& v) {
        // Rebuilds the weighted sum with the same float operations in the same order, which is why
        // an exact ASSERT_EQ is possible.
        float t = 0.299f * r.at(x, y);
        float u = 0.587f * g.at(x, y);
        t = t + u;
        u = 0.114f * b.at(x, y);
        t = t + u;
        ASSERT_EQ(v, t) << x << "," << y;
    });
}

// A luminance plane whose 8-bit quantisation (x 255.5) gives exactly the given levels.
TestPlane<float> luminanceOfLevels(const TestPlane<uint8_t>& levels)
{
    TestPlane<float> lum(levels.width(), levels.height());
    // For example level 150 becomes 150 / 255.5.
    lum.forEach([&](int32_t x, int32_t y, float& v) { v = static_cast<float>(levels.at(x, y)) / 255.5f; });
    return lum;
}

// Background 100, a bright 3 x 3 square and a dark 3 x 3 square of the given levels.
TestPlane<uint8_t> twoSquares(uint8_t bright = 150, uint8_t dark = 50, uint8_t background = 100)
{
    TestPlane<uint8_t> levels(16, 11, background);
    for (int32_t y = 2; y < 5; ++y)
        for (int32_t x = 2; x < 5; ++x) {
            levels.at(x, y) = bright;
            // The dark square is offset by (8, 4), so it covers x 10 to 12 and y 6 to 8, matching
            // inDarkSquare.
            levels.at(x + 8, y + 4) = dark;
        }
    return levels;
}

bool inBrightSquare(int32_t x, int32_t y) { return x >= 2 && x < 5 && y >= 2 && y < 5; }
bool inDarkSquare(int32_t x, int32_t y) { return x >= 10 && x < 13 && y >= 6 && y < 9; }

struct DetailCase {
    int32_t smallArea, area;
    bool kept;
};

class DetailFixture : public ::testing::TestWithParam<DetailCase> {};

TEST_P(DetailFixture, SquaresAreDetailsOnlyBetweenTheTwoAreas)
{
    const DetailCase& c = GetParam();
    const float strength = 0.8f;
    TestPlane<float> lum = luminanceOfLevels(twoSquares());
    details(*lum, {c.smallArea, 0.0f, c.area, strength, 1.0f});
    // Each level of contrast is worth strength / 255.5; the bright square stands 50 above the
    // background and is written as 178 - 128, the dark one 50 below as 78 - 128.
    const float step = strength / 255.5f;
    lum.forEach([&](int32_t x, int32_t y, float& v) {
        float expected = 0.0f;
        if (c.kept && inBrightSquare(x, y))
            expected = (178.0f - 128.0f) * step;
        if (c.kept && inDarkSquare(x, y))
            expected = (78.0f - 128.0f) * step;
        ASSERT_EQ(v, expected) << x << "," << y;
    });
}

// Each square has 9 pixels; the cases keep it when the small area is at most 9 and the area is
// above 9 ({9, 10} keeps, {2, 9} and {10, 20} do not).
INSTANTIATE_TEST_SUITE_P(Areas, DetailFixture,
                         ::testing::Values(DetailCase{2, 20, true}, DetailCase{0, 20, true}, DetailCase{9, 10, true},
                                           DetailCase{10, 20, false}, DetailCase{2, 5, false},
                                           DetailCase{2, 9, false}));

TEST(DetailStage, SmallAreaAtOrAboveTheAreaGivesAZeroPlane)
{
    for (auto [smallArea, area] : {std::pair{20, 20}, std::pair{30, 20}}) {
        TestPlane<float> lum = luminanceOfLevels(twoSquares());
        details(*lum, {smallArea, 0.3f, area, 1.0f, 0.5f});
        for (float v : lum.samples())
            ASSERT_EQ(v, 0.0f);
    }
}

TEST(DetailStage, FlatPlaneGivesAZeroPlane)
{
    TestPlane<float> lum(20, 9, 0.37f);
    details(*lum, {2, 0.0f, 40, 1.0f, 0.5f});
    for (float v : lum.samples())
        ASSERT_EQ(v, 0.0f);
}

// Rounded half to even of n / 16.
int32_t sixteenths(int32_t n) { return (n + 7 + ((n >> 4) & 1)) >> 4; }

TEST(DetailStage, WeakDetailRemovalTable)
{
    const int32_t contrasts[] = {0, 63, 64, 65, 128, 129, 200, 255};
    for (float w : {0.5f, 1.0f}) {
        TestPlane<uint8_t> plane(8, 1);
        for (int32_t x = 0; x < 8; ++x)
            plane.at(x, 0) = static_cast<uint8_t>(contrasts[x]);
        removeWeakDetails(*plane, w);
        // w 0.5: less 64, then x 31/16; w 1: less 128, then x 255/16; saturated at 255.
        const int32_t drop = w == 0.5f ? 64 : 128;
        const int32_t k = w == 0.5f ? 31 : 255;
        for (int32_t x = 0; x < 8; ++x) {
            const int32_t expected = std::min(255, sixteenths(std::max(contrasts[x] - drop, 0) * k));
            EXPECT_EQ(plane.at(x, 0), expected) << "w " << w << " contrast " << contrasts[x];
        }
    }
}

TEST(DetailStage, WeakDetailAppliesToBrightAndDarkDetails)
{
    // Contrasts of 70 either way: with w 0.5 they become (70 - 64) x 31/16 = 11.625 -> 12.
    TestPlane<float> lum = luminanceOfLevels(twoSquares(170, 30));
    details(*lum, {2, 0.5f, 20, 1.0f, 1.0f});
    // Strength 1, so 12 levels give exactly 12 / 255.5 and the background stays 0.
    EXPECT_EQ(lum.at(3, 3), 12.0f * (1.0f / 255.5f));
    EXPECT_EQ(lum.at(11, 7), -12.0f * (1.0f / 255.5f));
    EXPECT_EQ(lum.at(0, 0), 0.0f);
    // Weak detail above 1 counts as 1: contrasts of 70 vanish.
    TestPlane<float> strong = luminanceOfLevels(twoSquares(170, 30));
    // 7 is treated as 1, so 128 is dropped, more than the contrast of 70.
    details(*strong, {2, 7.0f, 20, 1.0f, 1.0f});
    for (float v : strong.samples())
        ASSERT_EQ(v, 0.0f);
}

TEST(DetailStage, DetailCurveKeepsSignsAndBendsMagnitudes)
{
    // Bright contrast 50 (the largest magnitude m), dark contrast 25 (m / 2).
    TestPlane<float> lum = luminanceOfLevels(twoSquares(150, 75));
    // Exponent 0.5: the largest magnitude stays, smaller ones are raised by the square-root shape.
    details(*lum, {2, 0.0f, 20, 1.0f, 0.5f});
    const float m = 50.0f * (1.0f / 255.5f);
    EXPECT_NEAR(lum.at(3, 3), m, 1e-7);                      // at the top: unchanged
    EXPECT_NEAR(lum.at(11, 7), -m * std::sqrt(0.5f), 1e-6);  // half of the top: m x 0.5^0.5
    EXPECT_EQ(lum.at(0, 0), 0.0f);

    // With no contrast there is no largest magnitude to scale by, and every sample must still come
    // out as 0.
    TestPlane<float> flat(9, 9, 0.5f);
    details(*flat, {2, 0.0f, 20, 1.0f, 0.5f});
    for (float v : flat.samples())
        ASSERT_EQ(v, 0.0f);
}

TEST(DetailStage, AreaFilterFailureRaisesCode109)
{
    // While this object lives, the area filter's memory requests fail.
    test::ScopedAreaFilterMemoryFailure failure([] { return true; });
    TestPlane<float> lum = luminanceOfLevels(twoSquares());
    // exportBoundary gives the lambda's 1 only when no error is raised; here the failure must come
    // back as -891.
    EXPECT_EQ(exportBoundary([&] {
                  details(*lum, {2, 0.0f, 20, 1.0f, 1.0f});
                  return 1;
              }),
              -891);
}

}  // namespace
}  // namespace ov
