#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "colour/PowerCurve.h"
#include "primitives/CubicLookup.h"
#include "support/StagePlanes.h"

namespace ov {
namespace {

using test::TestPlane;

// Knots whose values follow no cubic, so that every choice of four knots gives another curve.
CubicKnots irregularKnots()
{
    CubicKnots k;
    const std::array<float, 9> levels = {0.1f, 0.15f, 0.3f, 0.32f, 0.5f, 0.61f, 0.7f, 0.88f, 0.9f};
    const std::array<float, 9> values = {0.0f, 0.4f, 0.1f, 0.9f, 0.2f, 0.3f, 0.95f, 0.05f, 0.6f};
    k.level = levels;
    k.value = values;
    return k;
}

// The cubic through knots first ... first + 3 at v, by Neville's scheme in long double.
double cubicThrough(const CubicKnots& k, int first, double v)
{
    long double p[4];
    for (int t = 0; t < 4; ++t)
        p[t] = k.value[first + t];
    for (int width = 1; width < 4; ++width)
        for (int t = 0; t + width < 4; ++t) {
            const long double xa = k.level[first + t], xb = k.level[first + t + width];
            p[t] = ((v - xb) * p[t] + (xa - v) * p[t + 1]) / (xa - xb);
        }
    return static_cast<double>(p[0]);
}

float lookUp(const CubicKnots& knots, float v)
{
    TestPlane<float> plane(1, 1, v);
    cubicLookup(roiView(*plane), knots);
    return plane.at(0, 0);
}

TEST(CubicLookup, KnotsMapToTheirValues)
{
    const CubicKnots k = irregularKnots();
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(lookUp(k, k.level[i]), k.value[i], 1e-6) << "knot " << i;
}

TEST(CubicLookup, SamplesOutsideTheKnotsStayAsTheyAre)
{
    const CubicKnots k = irregularKnots();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float v : {-1.0f, 0.0f, 0.0999f, 0.9f, 0.95f, 7.0f, std::numeric_limits<float>::infinity()})
        EXPECT_EQ(lookUp(k, v), v) << v;
    EXPECT_TRUE(std::isnan(lookUp(k, nan)));
}

TEST(CubicLookup, EachSegmentUsesItsFourKnots)
{
    const CubicKnots k = irregularKnots();
    // Segment k uses knots j ... j + 3 with j = min(max(k - 1, 0), 5).
    const int firstKnot[8] = {0, 0, 1, 2, 3, 4, 5, 5};
    for (int segment = 0; segment < 8; ++segment) {
        const float v = (k.level[segment] + k.level[segment + 1]) * 0.5f;
        EXPECT_NEAR(lookUp(k, v), cubicThrough(k, firstKnot[segment], v), 1e-6) << "segment " << segment;
        // The neighbouring choice of knots gives a clearly different curve here.
        const int other = firstKnot[segment] == 5 ? 4 : firstKnot[segment] + 1;
        EXPECT_GT(std::fabs(lookUp(k, v) - cubicThrough(k, other, v)), 1e-3) << "segment " << segment;
    }
}

TEST(CubicLookup, EqualLevelsLeaveEverythingUnchanged)
{
    const CubicKnots k = powerCurveKnots(0.0f, 0.5f);
    for (float v : {-0.5f, 0.0f, 0.25f, 1.0f})
        EXPECT_EQ(lookUp(k, v), v);
}

TEST(CubicLookup, CoincidingLevelsFallBackToTheLineBetweenTwoKnots)
{
    CubicKnots k = irregularKnots();
    k.level = {0.0f, 0.0f, 0.0f, 0.2f, 0.4f, 0.4f, 0.6f, 0.8f, 1.0f};
    // Segment 2 (0 ... 0.2) would need knots 1 ... 4, two of which share level 0.
    const float v = 0.05f;
    const float expected = k.value[2] + (v - 0.0f) * ((k.value[3] - k.value[2]) / 0.2f);
    EXPECT_NEAR(lookUp(k, v), expected, 1e-6);
    EXPECT_TRUE(std::isfinite(lookUp(k, 0.45f)));
}

TEST(PowerCurve, KnotsFollowTheCurve)
{
    const CubicKnots k = powerCurveKnots(0.8f, 0.5f);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(k.level[i], (static_cast<float>(i) * 0.8f) * 0.125f);
        EXPECT_EQ(k.value[i], std::pow(static_cast<float>(i) * 0.125f, 0.5f) * 0.8f);
    }
}

TEST(PowerCurve, TopIsTheLargestSampleCappedAtOne)
{
    // Largest 0.8: a quarter of it rises to a half; the top itself stays.
    TestPlane<float> plane(3, 1);
    plane.at(0, 0) = 0.2f;
    plane.at(1, 0) = 0.8f;
    plane.at(2, 0) = 0.0f;
    applyPowerCurve(roiView(*plane), 0.5f);
    EXPECT_NEAR(plane.at(0, 0), 0.4f, 1e-6);
    EXPECT_EQ(plane.at(1, 0), 0.8f);
    EXPECT_EQ(plane.at(2, 0), 0.0f);

    // Largest 3: the top is 1, so 0.25 rises to 0.5 and everything from 1 up stays.
    plane.at(0, 0) = 0.25f;
    plane.at(1, 0) = 3.0f;
    plane.at(2, 0) = 1.0f;
    applyPowerCurve(roiView(*plane), 0.5f);
    EXPECT_NEAR(plane.at(0, 0), 0.5f, 1e-6);
    EXPECT_EQ(plane.at(1, 0), 3.0f);
    EXPECT_EQ(plane.at(2, 0), 1.0f);
}

}  // namespace
}  // namespace ov
