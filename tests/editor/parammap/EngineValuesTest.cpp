// The mapping from the 20 filter parameters to the engine's 18 values, bit for bit: samples of a
// photo, the defaults, the reciprocals, the output modes, the weak-edge level, unusable values.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "ovbridge/ParamsTable.h"
#include "parammap/EngineValues.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// Reinterprets the float's four bytes as an integer; EXPECT_BITS compares these integers, so no
// rounding tolerance applies.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Exact single-precision equality, NaN and signed zero included.
#define EXPECT_BITS(actual, expected) EXPECT_EQ(bits(actual), bits(expected)) << (actual) << " vs " << (expected)

// Each test starts from a fresh copy of the parameter defaults and changes only the fields it
// checks.
piParam defaults() { return ov::defaultParams(); }

TEST(ParamMapping, SampleValuesOfALargePhotoBitForBit)
{
    piParam p = defaults();
    p.BVSZ = 0.5;
    p.DS = 0.2;
    p.DBRV = 0.3;
    const OvFilterValues v = mapParams(p, 4000);  // a 4000 x 3000 image: w = 400
    EXPECT_BITS(v.smoothArea, 4726.5625f);
    EXPECT_BITS(v.smallEdgeLength, 102.400002f);
    EXPECT_BITS(v.edgeSmoothArea, 1051.70496f);

    // 10000 is 100 squared, where 100 is a tenth of the 1000-pixel side, just as the w of 400
    // above is a tenth of 4000.
    p.BVSZ = 1.0;
    EXPECT_BITS(mapParams(p, 1000).smoothArea, 10000.0f);  // a 1000 x 800 image
}

TEST(ParamMapping, DefaultsPassStraightThrough)
{
    piParam p = defaults();
    p.SCS = 1;
    p.FTBT = 2.5;
    p.SAT = 1.75;
    p.DTTH = 0.4;
    p.EFTN = 3.0;
    p.DTK = 1.5;
    p.LB = -0.25;
    p.LK = 2.0;
    p.DK = 4.0;
    p.DTSM = 0.5;
    const OvFilterValues v = mapParams(p, 4000);
    EXPECT_EQ(v.colorSpace, 1);
    EXPECT_BITS(v.featureBoost, 2.5f);
    EXPECT_BITS(v.saturation, 1.75f);
    EXPECT_BITS(v.weakDetail, 0.4f);
    EXPECT_BITS(v.edgeFatten, 3.0f);
    EXPECT_BITS(v.detailStrength, 1.5f);
    EXPECT_BITS(v.brightness, -0.25f);
    EXPECT_BITS(v.contrast, 2.0f);
    EXPECT_BITS(v.edgeStrength, 4.0f);
    // Neither boost divisor is set here, so both reciprocals come from the default divisors and
    // equal 1.
    EXPECT_BITS(v.saturationBoostInv, 1.0f);
    EXPECT_BITS(v.detailBoostInv, 1.0f);
    EXPECT_EQ(v.edgeFlags, 0);
    EXPECT_EQ(v.weakEdgeLevel, 10);
    // At the default BVSZ the smooth area must come out as an exact zero, not merely a small
    // value.
    EXPECT_BITS(v.smoothArea, 0.0f);
    // DTLG 0.2: the curve gives 0.0512, times w 400 gives 20.48.
    EXPECT_FLOAT_EQ(v.detailArea, 419.4304f);
    EXPECT_FLOAT_EQ(v.smallDetailArea, 104.8576f);
}

TEST(ParamMapping, ReciprocalsAreDividedInDoublePrecision)
{
    piParam p = defaults();
    p.STBT = 3.0;
    p.DTBT = 0.7;
    const OvFilterValues v = mapParams(p, 100);
    // Each quotient is formed as a double and rounded to float once. 0.7 is not exact in binary,
    // so rounding it to float before dividing can change the last bit of the quotient, and
    // EXPECT_BITS would catch that.
    EXPECT_BITS(v.saturationBoostInv, float(1.0 / 3.0));
    EXPECT_BITS(v.detailBoostInv, float(1.0 / 0.7));
}

// One output mode and DINV, with the four values mapParams must give for the fixed inputs set in
// the test body.
struct ModeCase {
    int omd;
    int dinv;
    float contrast, brightness, detailStrength, edgeStrength;
};

// Lets googletest name a failing case by its mode and DINV instead of dumping the struct's bytes.
void PrintTo(const ModeCase& c, std::ostream* out) { *out << "OMD " << c.omd << " DINV " << c.dinv; }

class OutputModeRules : public testing::TestWithParam<ModeCase> {};

TEST_P(OutputModeRules, ZeroTheStagesTheModeLeavesOut)
{
    const ModeCase c = GetParam();
    piParam p = defaults();
    p.OMD = c.omd;
    p.DINV = c.dinv;
    // DMD 3 makes edgeFlags show DINV and DMD apart: DINV 1 gives 1 * 1000 + 3 = 1003, and DINV 0
    // gives 3.
    p.DMD = 3;
    p.LK = 2.0;
    p.LB = 0.5;
    p.DTK = 1.5;
    p.DK = 2.5;
    const OvFilterValues v = mapParams(p, 1000);
    EXPECT_BITS(v.contrast, c.contrast);
    EXPECT_BITS(v.brightness, c.brightness);
    EXPECT_BITS(v.detailStrength, c.detailStrength);
    EXPECT_BITS(v.edgeStrength, c.edgeStrength);
    EXPECT_EQ(v.edgeFlags, c.dinv * 1000 + 3);
}

// Mode 1 zeroes only the edge strength. Mode 2 zeroes contrast and detail strength, and it sets
// brightness to -1 with DINV 1 and to 1 with DINV 0. Modes 3 and -1 pass all four values through.
INSTANTIATE_TEST_SUITE_P(Modes, OutputModeRules,
                         testing::Values(ModeCase{0, 1, 2.0f, 0.5f, 1.5f, 2.5f},   // combined
                                         ModeCase{1, 1, 2.0f, 0.5f, 1.5f, 0.0f},   // base only
                                         ModeCase{2, 1, 0.0f, -1.0f, 0.0f, 2.5f},  // edges on black
                                         ModeCase{2, 0, 0.0f, 1.0f, 0.0f, 2.5f},   // edges on white
                                         ModeCase{3, 0, 2.0f, 0.5f, 1.5f, 2.5f},   // unknown: no change
                                         ModeCase{-1, 1, 2.0f, 0.5f, 1.5f, 2.5f}));

struct WeakEdgeCase {
    double dt;
    std::int32_t level;
};

void PrintTo(const WeakEdgeCase& c, std::ostream* out) { *out << "DT " << c.dt; }

class WeakEdgeLevel : public testing::TestWithParam<WeakEdgeCase> {};

TEST_P(WeakEdgeLevel, TruncatesTowardZeroWithinTheIntRange)
{
    piParam p = defaults();
    p.DT = GetParam().dt;
    EXPECT_EQ(mapParams(p, 1000).weakEdgeLevel, GetParam().level);
}

// Finite values truncate toward zero, so 10.9 gives 10 and -3.7 gives -3. Values beyond int32,
// such as 3e9 and 1e30, saturate at the limits. NaN and -infinity count as unusable and give DT's
// default of 10.
INSTANTIATE_TEST_SUITE_P(Values, WeakEdgeLevel,
                         testing::Values(WeakEdgeCase{10.9, 10}, WeakEdgeCase{-3.7, -3}, WeakEdgeCase{99.99, 99},
                                         WeakEdgeCase{1e30, kIntMax}, WeakEdgeCase{-1e30, kIntMin},
                                         WeakEdgeCase{3e9, kIntMax}, WeakEdgeCase{kNaN, 10}, WeakEdgeCase{-kInf, 10}));

// Presets and host descriptors are outside input: a value that would give an infinity or an
// undefined conversion counts as the parameter's default.
TEST(ParamMapping, UnusableValuesTakeTheirDefaults)
{
    // The mapping of the untouched defaults at the same size; every unusable input must reproduce
    // it byte for byte.
    const OvFilterValues reference = mapParams(defaults(), 2000);
    struct Case {
        double piParam::*field;
        double value;
    };
    // The cases are zero, negative and non-finite divisors, NaN and infinities, and finite doubles
    // beyond float's range such as 1e300 and 1e39, which would become infinity as floats.
    const Case cases[] = {
        {&piParam::STBT, 0.0},  {&piParam::STBT, -2.0},  {&piParam::STBT, kNaN}, {&piParam::STBT, kInf},
        {&piParam::DTBT, 0.0},  {&piParam::DTBT, -0.0},  {&piParam::DTBT, kNaN}, {&piParam::BVSZ, kNaN},
        {&piParam::DBRV, kInf}, {&piParam::DBRV, 1e300}, {&piParam::LK, -kInf},  {&piParam::DS, kNaN},
        {&piParam::DTLG, kNaN}, {&piParam::SAT, kNaN},   {&piParam::EFTN, 1e39},
    };
    for (const Case& c : cases) {
        piParam p = defaults();
        // Through the pointer to member, exactly one double field is changed on a fresh copy of
        // the defaults.
        p.*c.field = c.value;
        const OvFilterValues v = mapParams(p, 2000);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(std::memcmp(&v, &reference, sizeof v), 0);
        // For STBT and DTBT, even NaN and infinity report the divisor reason rather than
        // NotFiniteAsFloat.
        const bool divisor = c.field == &piParam::STBT || c.field == &piParam::DTBT;
        EXPECT_EQ(defaultReason(p, c.field),
                  divisor ? DefaultReason::BoostDivisorNotPositive : DefaultReason::NotFiniteAsFloat);
    }
}

TEST(ParamMapping, FiniteValuesOutsideTheControlsRangesStay)
{
    piParam p = defaults();
    p.LK = 7.5;
    p.BVSZ = 2.0;    // the curve gives 12.5
    p.STBT = 1e-40;  // a tiny divisor: the quotient lies beyond float
    // DINV kIntMax with DMD 9 would give kIntMax * 1000 + 9, which is far beyond int32, so the
    // flags must clamp.
    p.DINV = kIntMax;
    p.DMD = 9;
    const OvFilterValues v = mapParams(p, 1000);
    // Every real field here is finite as a float and, where it divides, positive, so none of them
    // falls back to its default. This holds even though some lie outside the controls' ranges and
    // 1e-40 is tiny.
    for (const ov::ParamDef& entry : ov::kParamTable)
        if (!entry.isInt()) {
            EXPECT_EQ(defaultReason(p, entry.realField), DefaultReason::None) << entry.code;
        }
    EXPECT_BITS(v.contrast, 7.5f);
    // 1562500 is 12.5 squared times 10000, the area that BVSZ 1 gives at this size.
    EXPECT_BITS(v.smoothArea, 1562500.0f);
    EXPECT_TRUE(std::isinf(v.saturationBoostInv));
    EXPECT_EQ(v.edgeFlags, kIntMax);  // saturated, never overflowed
}

}  // namespace
