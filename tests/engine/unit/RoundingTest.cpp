/*
 * Tests saturating casts and half-to-even rounding. saturatingTrunc cuts toward zero and
 * saturatingRound rounds ties to the even neighbour. Both map NaN to 0 and clamp anything outside
 * the target type's range to the nearest limit, for float and double inputs alike.
 * roundedShiftHalfEven divides an integer by 2^shift with the same tie rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "frame/SaturatingCast.h"
#include "primitives/ScaledRounding.h"

namespace ov {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(SaturatingTrunc, TruncatesTowardZeroAndSaturatesOutsideValues)
{
    struct Case {
        float in;
        int32_t out;
    };
    // 2147483648.0f is 2^31, one past the int32 maximum, and saturates; 2147483520.0f, the largest
    // float below it, converts exactly.
    for (const Case& c : {Case{2.9f, 2}, Case{-2.9f, -2}, Case{0.49f, 0}, Case{kNaN, 0}, Case{-kNaN, 0},
                          Case{kInf, kMax}, Case{-kInf, kMin}, Case{1e10f, kMax}, Case{-1e10f, kMin},
                          Case{2147483648.0f, kMax}, Case{2147483520.0f, 2147483520}, Case{-2147483648.0f, kMin}})
        EXPECT_EQ(saturatingTrunc<int32_t>(c.in), c.out) << c.in;
    EXPECT_EQ(saturatingTrunc<int32_t>(1e300), kMax);
    // Doubles near the limit truncate first, so 2147483647.9 gives the maximum itself.
    EXPECT_EQ(saturatingTrunc<int32_t>(2147483647.9), kMax);
    EXPECT_EQ(saturatingTrunc<uint8_t>(300.0f), 255);
    EXPECT_EQ(saturatingTrunc<uint8_t>(-3.0f), 0);
    EXPECT_EQ(saturatingTrunc<int64_t>(1e30f), std::numeric_limits<int64_t>::max());
}

TEST(SaturatingRound, EightBitTiesToEvenWithSaturation)
{
    struct Case {
        float in;
        int out;
    };
    // 0.49999997f is the largest float below 0.5 and must give 0; adding 0.5 in float would round
    // it up to 1.
    for (const Case& c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{254.5f, 254},
                          Case{255.5f, 255}, Case{254.6f, 255}, Case{-0.4f, 0}, Case{-0.6f, 0}, Case{kNaN, 0},
                          Case{kInf, 255}, Case{-kInf, 0}, Case{1e9f, 255}, Case{0.49999997f, 0}})
        EXPECT_EQ(saturatingRound<uint8_t>(c.in), c.out) << c.in;
}

TEST(SaturatingRound, SixteenBitAndSignedTypes)
{
    // 32767.5 and 32768.5 both round to the even 32768; 65535.4 and 70000 end at 65535.
    EXPECT_EQ(saturatingRound<uint16_t>(32767.5f), 32768);
    EXPECT_EQ(saturatingRound<uint16_t>(32768.5f), 32768);
    EXPECT_EQ(saturatingRound<uint16_t>(65535.4f), 65535);
    EXPECT_EQ(saturatingRound<uint16_t>(70000.0f), 65535);
    EXPECT_EQ(saturatingRound<uint16_t>(kNaN), 0);
    // Signed ties go to even as well: -2.5 → -2 and -3.5 → -4.
    EXPECT_EQ(saturatingRound<int16_t>(-2.5f), -2);
    EXPECT_EQ(saturatingRound<int16_t>(-3.5f), -4);
    EXPECT_EQ(saturatingRound<int16_t>(-40000.0f), -32768);
    EXPECT_EQ(saturatingRound<int16_t>(kNaN), 0);
    EXPECT_EQ(saturatingRound<int32_t>(2.5), 2);
    EXPECT_EQ(saturatingRound<int32_t>(-3.5f), -4);
    EXPECT_EQ(saturatingRound<int32_t>(1e20), kMax);
    EXPECT_EQ(saturatingRound<int32_t>(kNaN), 0);
}

TEST(SaturatingRound, AgreesWithNearbyintOverTheWholeSampleRange)
{
    // Quarter steps are exact in float across this range, so every tie x.5 is visited;
    // std::nearbyint in the default rounding mode is the reference.
    for (float x = -2.0f; x < 66000.0f; x += 0.25f) {
        const float clamped = std::fmin(std::fmax(x, 0.0f), 65535.0f);
        ASSERT_EQ(saturatingRound<uint16_t>(x), static_cast<uint16_t>(std::nearbyint(clamped))) << x;
    }
}

TEST(RoundedShiftHalfEven, DividesByAPowerOfTwoWithTiesToEven)
{
    struct Case {
        int32_t v;
        int shift;
        int32_t out;
    };
    // E.g. 24 >> 4 is 1.5 → 2, 40 >> 4 is 2.5 → 2, 9 >> 4 is 0.5625 → 1, and 65 >> 7 is just over
    // 0.5 → 1.
    for (const Case& c :
         {Case{8, 4, 0}, Case{24, 4, 2}, Case{40, 4, 2}, Case{56, 4, 4}, Case{9, 4, 1}, Case{1 * 128, 8, 0},
          Case{3 * 128, 8, 2}, Case{64, 7, 0}, Case{65, 7, 1}, Case{192, 7, 2}, Case{0, 7, 0}})
        EXPECT_EQ(roundedShiftHalfEven(c.v, c.shift), c.out) << c.v << " >> " << c.shift;
}

}  // namespace
}  // namespace ov
