/*
 * Checks the area filter, reached through areaFilter and areaFilterSequence, against expected
 * planes and against test::referenceAreaFilter, a flood-fill reference. Fixed small cases, random
 * small planes and larger synthetic planes (noise, blocks, smooth waves, single rows and columns)
 * each run under every FloodUnits value, so the pixel and run floods must agree with each other
 * and with the reference. Further tests cover dark polarity and kept minimums, multi-step
 * sequences, rows with padding, reused scratch memory, a shifted region of interest, empty planes
 * and failed memory reservations. The filtered helpers copy a plane, run it as one step and return
 * the result.
 */
#include "filters/AreaFilter.h"
#include "support/AreaOpeningReference.h"
#include "support/ScopedAreaFilterMemoryFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

using Pixels = std::vector<std::uint8_t>;

// Builds a view of packed rows: the second field is the row step, set to the width, so row y
// starts at y * width.
PlaneView<std::uint8_t> packedView(Pixels& plane, int width, int height)
{
    return {plane.data(), width, width, height};
}

// The flood's units: the filter chooses between pixels and runs by the plane; every case also runs
// with each of them forced.
constexpr FloodUnits kEveryUnits[] = {FloodUnits::Choose, FloodUnits::Pixels, FloodUnits::Runs};

// Labels a units value for failure messages; the trailing return covers a value outside the three
// enumerators.
const char* nameOf(FloodUnits units)
{
    switch (units) {
    case FloodUnits::Choose:
        return "units chosen";
    case FloodUnits::Pixels:
        return "pixels";
    case FloodUnits::Runs:
        return "runs";
    }
    return "?";
}

// Takes the plane by value, so the caller's copy stays as it was, and runs it as a one-step
// sequence; EXPECT_EQ rather than ASSERT_EQ lets the function still return the plane when the
// status is not 0, so the caller's comparison reports too.
Pixels filtered(Pixels plane, int width, int height, double threshold, AreaFilterScratch& scratch,
                FloodUnits units = FloodUnits::Choose)
{
    const AreaFilterParams step{threshold};
    EXPECT_EQ(areaFilterSequence({&step, 1}, packedView(plane, width, height), scratch, units), 0);
    return plane;
}

// Uses a scratch made for this call only, so its result is the fresh-memory baseline that the
// reused-scratch tests compare against.
Pixels filtered(Pixels plane, int width, int height, double threshold, FloodUnits units = FloodUnits::Choose)
{
    AreaFilterScratch scratch;
    return filtered(std::move(plane), width, height, threshold, scratch, units);
}

// One table row: an input plane of width by height bytes, a threshold and the plane the filter
// must give; name becomes the test name through PrintTo and the naming lambda below.
struct FixedCase {
    std::string name;
    int width;
    int height;
    Pixels plane;
    double threshold;
    Pixels expected;
};

void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }

class AreaFilterFixedCases : public testing::TestWithParam<FixedCase> {};

TEST_P(AreaFilterFixedCases, GivesTheExpectedPlane)
{
    const FixedCase& c = GetParam();
    // Each case runs under every units value; the message names the one that failed.
    for (const FloodUnits units : kEveryUnits)
        EXPECT_EQ(filtered(c.plane, c.width, c.height, c.threshold, units), c.expected) << nameOf(units);
}

// Worked cases: in RowOfThirteen the three 200s form a component of 3 pixels, below threshold 5,
// so they fall to the surrounding 100 level, whose 13 pixels stay; in
// FractionalThresholdIsTruncated 3.99 acts as 3 and the run of three 9s, exactly 3 pixels, is
// kept; DiagonalPairRemoved shows that diagonal neighbours do not join; in NestedPeaks each peak
// covers two pixels, below 3, so both fall to 30, where six pixels join and stay, while the
// minimum 10 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    AreaFilter, AreaFilterFixedCases,
    testing::Values(
        FixedCase{"ConstantPlaneBecomesZero", 3, 2, Pixels(6, 77), 2, Pixels(6, 0)},
        FixedCase{"ThresholdOneKeepsAllButTheMinimum", 3, 2, {5, 9, 5, 200, 9, 7}, 1, {0, 9, 0, 200, 9, 7}},
        FixedCase{"ThresholdZeroKeepsAllButTheMinimum", 3, 1, {1, 0, 2}, 0, {1, 0, 2}},
        FixedCase{"ThresholdAboveThePixelCountClearsAll", 3, 2, {5, 9, 5, 200, 9, 7}, 7, Pixels(6, 0)},
        FixedCase{"ThresholdOfThePixelCountKeepsOnlyTheWholePlane", 2, 2, {3, 4, 5, 6}, 4, {0, 0, 0, 0}},
        FixedCase{"SinglePixelRemoved", 3, 3, {0, 0, 0, 0, 200, 0, 0, 0, 0}, 2, Pixels(9, 0)},
        FixedCase{"AdjacentPairKept", 3, 3, {0, 0, 0, 0, 200, 200, 0, 0, 0}, 2, {0, 0, 0, 0, 200, 200, 0, 0, 0}},
        FixedCase{"VerticalPairKept", 3, 3, {0, 200, 0, 0, 200, 0, 0, 0, 0}, 2, {0, 200, 0, 0, 200, 0, 0, 0, 0}},
        FixedCase{"DiagonalPairRemoved", 3, 3, {200, 0, 0, 0, 200, 0, 0, 0, 0}, 2, Pixels(9, 0)},
        FixedCase{"RowOfThirteen",
                  15,
                  1,
                  {0, 100, 100, 100, 100, 100, 200, 200, 200, 100, 100, 100, 100, 100, 0},
                  5,
                  {0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 0}},
        FixedCase{"MinimumAboveZeroBecomesZero", 4, 1, {50, 60, 60, 50}, 2, {0, 60, 60, 0}},
        FixedCase{"FractionalThresholdIsTruncated", 4, 1, {0, 9, 9, 9}, 3.99, {0, 9, 9, 9}},
        FixedCase{"NegativeThresholdKeepsAllButTheMinimum", 3, 1, {4, 2, 8}, -5, {4, 0, 8}},
        FixedCase{
            "NaNThresholdKeepsAllButTheMinimum", 3, 1, {4, 2, 8}, std::numeric_limits<double>::quiet_NaN(), {4, 0, 8}},
        FixedCase{"HugeThresholdClearsAll", 3, 1, {4, 2, 8}, 1e300, {0, 0, 0}},
        FixedCase{"SinglePixelPlane", 1, 1, {123}, 1, {0}},
        // A dark moat splits two bright peaks at the level of the moat's rim.
        FixedCase{"NestedPeaks",
                  5,
                  3,
                  {10, 10, 10, 10, 10, 10, 90, 30, 80, 10, 10, 90, 30, 80, 10},
                  3,
                  {0, 0, 0, 0, 0, 0, 30, 30, 30, 0, 0, 30, 30, 30, 0}}),
    [](const testing::TestParamInfo<FixedCase>& info) { return info.param.name; });

// Random planes of every small shape, from one pixel wide to 12 x 12, with few grey levels so that
// plateaus, ties and nested components are common, against the flood-fill reference.
TEST(AreaFilter, MatchesTheReferenceOnRandomSmallPlanes)
{
    // A fixed seed, so a failing plane is found again from the width, height and planes counter
    // printed with the failure.
    std::mt19937 random(1234);
    int planes = 0;
    for (int width = 1; width <= 12; ++width) {
        for (int height = 1; height <= 12; ++height) {
            for (int round = 0; round < 16; ++round, ++planes) {
                // Cycles through 2 to 6 grey levels over the 16 rounds of each shape.
                const int levelCount = 2 + round % 5;
                std::vector<std::uint8_t> levels(levelCount);
                for (auto& level : levels)
                    level = static_cast<std::uint8_t>(random() % 256);
                Pixels plane(width * height);
                for (auto& v : plane)
                    v = levels[random() % levelCount];
                const int count = width * height;
                // Thresholds run from 0 to count + 2, so zero, exactly the pixel count and values
                // beyond it all occur; a 3 x 4 plane draws from 0 to 14.
                const std::uint32_t threshold = random() % (count + 3);
                const Pixels expected = test::referenceAreaFilter(plane, width, height, threshold);
                // ASSERT_EQ ends the test at the first mismatch instead of reporting every later
                // plane.
                for (const FloodUnits units : kEveryUnits)
                    ASSERT_EQ(filtered(plane, width, height, threshold, units), expected)
                        << width << " x " << height << ", threshold " << threshold << ", plane " << planes << ", "
                        << nameOf(units);
            }
        }
    }
}

// Gives each pixel one of `levels` evenly spaced values, stepping by the integer quotient 255 /
// (levels - 1): 4 levels give 0, 85, 170 and 255, 3 give 0, 127 and 254. levels must be at least
// 2, as 1 divides by zero.
Pixels noisePlane(int width, int height, unsigned seed, int levels)
{
    std::mt19937 random(seed);
    Pixels plane(width * height);
    for (auto& v : plane)
        v = static_cast<std::uint8_t>(random() % levels * (255 / (levels - 1)));
    return plane;
}

// Cuts the plane into 7 x 7 blocks of one random value each, so rows hold long equal runs; width /
// 7 + 1 blocks per row also cover a partial block at the right edge, so width 90 takes 13 blocks
// spanning 91 columns.
Pixels blockyPlane(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    Pixels plane(width * height);
    const int block = 7;
    std::vector<std::uint8_t> blocks((width / block + 1) * (height / block + 1));
    for (auto& v : blocks)
        v = static_cast<std::uint8_t>(random() % 256);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane[y * width + x] = blocks[(y / block) * (width / block + 1) + x / block];
    return plane;
}

// Sums two waves around 128 with noise from -4 to 4; the total stays within 34 to 222, so the
// rounded value always fits a byte.
Pixels smoothPlane(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    Pixels plane(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double v = 128 + 60 * std::sin(x * 0.21) * std::cos(y * 0.13) + 30 * std::sin((x + y) * 0.05) +
                             static_cast<int>(random() % 9) - 4;
            plane[y * width + x] = static_cast<std::uint8_t>(std::lround(v));
        }
    return plane;
}

struct LargeCase {
    std::string name;
    int width;
    int height;
    Pixels plane;
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

class AreaFilterLargePlanes : public testing::TestWithParam<LargeCase> {};

// Larger planes of the kinds the stages meet, at thresholds from 2 up to beyond the pixel count;
// one scratch serves every call, as it does inside a stage.
TEST_P(AreaFilterLargePlanes, MatchTheReference)
{
    const LargeCase& c = GetParam();
    // One scratch serves every threshold and units value, so memory sized by one call is reused by
    // the next.
    AreaFilterScratch scratch;
    // count and count + 1 take the threshold to the whole plane and past it; for 61 x 47 the list
    // ends 1433, 2867 and 2868.
    const std::uint32_t count = c.width * c.height;
    for (std::uint32_t threshold : {2u, 3u, 10u, 57u, 400u, count / 2, count, count + 1}) {
        const Pixels expected = test::referenceAreaFilter(c.plane, c.width, c.height, threshold);
        for (const FloodUnits units : kEveryUnits)
            ASSERT_EQ(filtered(c.plane, c.width, c.height, threshold, scratch, units), expected)
                << "threshold " << threshold << ", " << nameOf(units);
    }
}

INSTANTIATE_TEST_SUITE_P(AreaFilter, AreaFilterLargePlanes,
                         testing::Values(LargeCase{"Noise", 61, 47, noisePlane(61, 47, 1, 256)},
                                         LargeCase{"FourLevelNoise", 64, 40, noisePlane(64, 40, 2, 4)},
                                         LargeCase{"Blocky", 90, 70, blockyPlane(90, 70, 3)},
                                         LargeCase{"Smooth", 120, 80, smoothPlane(120, 80, 4)},
                                         LargeCase{"WideSmooth", 256, 192, smoothPlane(256, 192, 8)},
                                         LargeCase{"Column", 1, 700, noisePlane(1, 700, 5, 16)},
                                         LargeCase{"Row", 700, 1, noisePlane(700, 1, 6, 16)},
                                         LargeCase{"TwoRows", 300, 2, noisePlane(300, 2, 7, 3)}),
                         [](const testing::TestParamInfo<LargeCase>& info) { return info.param.name; });

// The dark form and the form that keeps the minimum, against the reference on the complement
// and on the plane with its minimum taken out and put back after: the passes that the stages
// used to make around the filter.
Pixels referenceForm(Pixels plane, int width, int height, std::uint32_t threshold, FeaturePolarity polarity,
                     bool keepMinimum)
{
    // Builds the expected result from the reference alone: a dark step is the bright filter on the
    // complement, complemented back, and a kept minimum is the filter on the plane shifted down by
    // its minimum and shifted back after, because the filter brings the lowest level to 0.
    const bool dark = polarity == FeaturePolarity::Dark;
    if (dark)
        for (auto& v : plane)
            v = static_cast<std::uint8_t>(255 - v);
    // Without keepMinimum the shift is 0 and the subtraction and addition leave values as they
    // are.
    const std::uint8_t minimum = keepMinimum ? *std::min_element(plane.begin(), plane.end()) : 0;
    for (auto& v : plane)
        v = static_cast<std::uint8_t>(v - minimum);
    Pixels result = test::referenceAreaFilter(plane, width, height, threshold);
    for (auto& v : result)
        v = static_cast<std::uint8_t>(dark ? 255 - (v + minimum) : v + minimum);
    return result;
}

TEST_P(AreaFilterLargePlanes, DarkAndMinimumKeepingFormsMatchTheReference)
{
    const LargeCase& c = GetParam();
    AreaFilterScratch scratch;
    for (const FeaturePolarity polarity : {FeaturePolarity::Bright, FeaturePolarity::Dark})
        for (const bool keepMinimum : {false, true})
            for (std::uint32_t threshold : {2u, 57u, 400u})
                for (const FloodUnits units : kEveryUnits) {
                    // Each combination starts from a fresh copy, since the filter works in place.
                    Pixels plane = c.plane;
                    const AreaFilterParams step{double(threshold), polarity, keepMinimum};
                    ASSERT_EQ(areaFilterSequence({&step, 1}, packedView(plane, c.width, c.height), scratch, units), 0);
                    ASSERT_EQ(plane, referenceForm(c.plane, c.width, c.height, threshold, polarity, keepMinimum))
                        << (polarity == FeaturePolarity::Dark ? "dark" : "bright")
                        << (keepMinimum ? ", minimum kept" : "") << ", threshold " << threshold << ", "
                        << nameOf(units);
                }
}

// A sequence of steps gives what its steps give one call after another, whatever the mix of
// polarities, kept minimums and thresholds.
TEST_P(AreaFilterLargePlanes, ASequenceGivesWhatItsStepsGiveOneAfterAnother)
{
    // Three sequences: bright and dark steps alternating at rising thresholds with the minimum
    // kept, a mix of dropped and kept minimums, and a single step.
    const LargeCase& c = GetParam();
    const std::vector<std::vector<AreaFilterParams>> sequences = {
        {{2.0, FeaturePolarity::Bright, true},
         {2.0, FeaturePolarity::Dark, true},
         {57.0, FeaturePolarity::Bright, true},
         {57.0, FeaturePolarity::Dark, true},
         {400.0, FeaturePolarity::Bright, true},
         {400.0, FeaturePolarity::Dark, true}},
        {{30.0, FeaturePolarity::Dark, false},
         {5.0, FeaturePolarity::Bright, false},
         {1.0, FeaturePolarity::Dark, true}},
        {{9.0, FeaturePolarity::Dark, true}},
    };
    AreaFilterScratch scratch;
    for (const std::vector<AreaFilterParams>& steps : sequences) {
        // Baseline: each step run alone, in order, on one plane, with pixels forced.
        Pixels oneByOne = c.plane;
        for (const AreaFilterParams& step : steps)
            ASSERT_EQ(
                areaFilterSequence({&step, 1}, packedView(oneByOne, c.width, c.height), scratch, FloodUnits::Pixels),
                0);
        // The whole sequence in one call, under every units value and with the scratch the
        // baseline used, must equal the step-by-step plane.
        for (const FloodUnits units : kEveryUnits) {
            Pixels together = c.plane;
            ASSERT_EQ(areaFilterSequence(steps, packedView(together, c.width, c.height), scratch, units), 0);
            EXPECT_EQ(together, oneByOne) << steps.size() << " steps, " << nameOf(units);
        }
    }
}

// Deep nesting: concentric rings rising to the centre make 256 nested components.
TEST(AreaFilter, MatchesTheReferenceOnAFullStaircase)
{
    // Each pixel is 255 minus 7 times twice its L1 distance from the centre, clipped at 0: the
    // four centre pixels get 241, each step outward lowers the level by 14, and the corners, at 7
    // * 78 = 546, clip to 0, so the levels form nested diamonds.
    const int size = 40;
    Pixels plane(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            plane[y * size + x] = static_cast<std::uint8_t>(
                255 - std::min(255, 7 * (std::abs(2 * x - size + 1) + std::abs(2 * y - size + 1))));
    // The filter takes the threshold as double and the reference as uint32_t, hence the cast.
    for (double threshold : {2.0, 5.0, 30.0, 300.0})
        for (const FloodUnits units : kEveryUnits)
            EXPECT_EQ(filtered(plane, size, size, threshold, units),
                      test::referenceAreaFilter(plane, size, size, static_cast<std::uint32_t>(threshold)))
                << nameOf(units);
}

// Rows of noise and rows of long runs (written several pixels at a time), in a plane whose rows
// are farther apart than its width.
TEST(AreaFilter, WritesRowsAtThePlanesStepAndLeavesThePaddingAlone)
{
    // Rows lie 32 bytes apart but hold 21 pixels, so bytes 21 to 31 of each row are padding that
    // must keep 0xAB.
    const int width = 21, height = 7, step = 32;
    // Five-level noise gives short runs; the 7-pixel blocks give long equal runs along each row.
    for (const Pixels& plane : {noisePlane(width, height, 11, 5), blockyPlane(width, height, 12)})
        for (const FloodUnits units : kEveryUnits) {
            // Copies each packed row to the start of a 32-byte row, leaving the rest at 0xAB.
            Pixels padded(step * height, 0xAB);
            for (int y = 0; y < height; ++y)
                std::copy_n(plane.begin() + y * width, width, padded.begin() + y * step);

            AreaFilterScratch scratch;
            const AreaFilterParams params{4};
            ASSERT_EQ(areaFilterSequence({&params, 1}, PlaneView<std::uint8_t>{padded.data(), step, width, height},
                                         scratch, units),
                      0);

            // The reference runs on the packed plane, so its rows are indexed by width while
            // padded is indexed by step.
            const Pixels expected = test::referenceAreaFilter(plane, width, height, 4);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(padded[y * step + x], expected[y * width + x]) << x << ", " << y << ", " << nameOf(units);
                for (int x = width; x < step; ++x)
                    ASSERT_EQ(padded[y * step + x], 0xAB) << "padding " << x << ", " << y << ", " << nameOf(units);
            }
        }
}

TEST(AreaFilter, ReusedScratchGivesTheSameResultAsFreshMemory)
{
    AreaFilterScratch scratch;
    const Pixels big = noisePlane(50, 40, 21, 6);
    const Pixels small = smoothPlane(13, 9, 22);
    // bigResult comes from fresh memory; the shared scratch then filters the 50 x 40 plane, the 13
    // x 9 plane and the 50 x 40 plane again, so memory grown for one size is reused for a smaller
    // one and back.
    const Pixels bigResult = filtered(big, 50, 40, 6);
    EXPECT_EQ(filtered(big, 50, 40, 6, scratch), bigResult);
    EXPECT_EQ(filtered(small, 13, 9, 3, scratch), filtered(small, 13, 9, 3));
    EXPECT_EQ(filtered(big, 50, 40, 6, scratch), bigResult);
}

TEST(AreaFilter, FiltersAWholeImageWhateverItsRegionOfInterest)
{
    const int width = 12, height = 5;
    const Pixels plane = noisePlane(width, height, 41, 4);
    GIMG<std::uint8_t> image(width, height);
    for (int y = 0; y < height; ++y)
        std::copy_n(plane.begin() + y * width, width, image.row(y));
    // Moves the origin to (3, 2); the filter must still cover all 12 x 5 pixels, not only the
    // region from there.
    image.shiftOrigin(3, 2);

    AreaFilterScratch scratch;
    ASSERT_EQ(areaFilter({6}, image, scratch), 0);

    // Back to the whole image, so row(y) starts at column 0 when full rows are compared with the
    // reference.
    image.resetRoi();
    const Pixels expected = test::referenceAreaFilter(plane, width, height, 6);
    for (int y = 0; y < height; ++y)
        EXPECT_EQ(Pixels(image.row(y), image.row(y) + width),
                  Pixels(expected.begin() + y * width, expected.begin() + (y + 1) * width));
}

TEST(AreaFilter, EmptyPlaneIsLeftAlone)
{
    // guard is the only byte the views below could reach, and it must stay 42.
    std::uint8_t guard = 42;
    AreaFilterScratch scratch;
    // Zero width with five rows, one column with zero rows, and a null pointer with zero size each
    // count as empty and return 0.
    EXPECT_EQ(areaFilter({2}, PlaneView<std::uint8_t>{&guard, 0, 0, 5}, scratch), 0);
    EXPECT_EQ(areaFilter({2}, PlaneView<std::uint8_t>{&guard, 1, 1, 0}, scratch), 0);
    EXPECT_EQ(areaFilter({2}, PlaneView<std::uint8_t>{nullptr, 0, 0, 0}, scratch), 0);
    EXPECT_EQ(guard, 42);
}

TEST(AreaFilter, MissingMemoryReturnsSevenAndLeavesThePlaneUnchanged)
{
    Pixels plane = noisePlane(20, 10, 31, 8);
    const Pixels before = plane;
    // The image is built on plane.data() with row step 20, so the final comparison with before
    // checks the bytes the filter was given.
    GIMG<std::uint8_t> image(20, 10, plane.data(), 20);
    AreaFilterScratch scratch;
    // Reserved before the failure hook is installed, so this succeeds; the filter must fail anyway
    // once the hook is active.
    ASSERT_TRUE(scratch.reserve(1000));  // memory already at hand does not help either

    // The hook answers true for every reservation while noMemory lives, so all of them fail.
    const test::ScopedAreaFilterMemoryFailure noMemory([] { return true; });
    EXPECT_EQ(areaFilter({5}, image, scratch), kAreaFilterOutOfMemory);
    // A scratch that never held memory fails the same way, and neither call changes the plane.
    AreaFilterScratch fresh;
    EXPECT_EQ(areaFilter({5}, image, fresh), kAreaFilterOutOfMemory);
    EXPECT_EQ(plane, before);
}

// A sequence that starts on pixels and would go on with runs, when its scratch cannot grow after
// the first reservation: the pixels go on in the memory they have, with the same result.
TEST(AreaFilter, ASequenceGoesOnWithPixelsWhenRunsFindNoMemory)
{
    const int width = 61, height = 47;
    const Pixels noise = noisePlane(width, height, 1, 256);
    const std::vector<AreaFilterParams> steps = {{57.0, FeaturePolarity::Bright, true},
                                                 {57.0, FeaturePolarity::Dark, true},
                                                 {400.0, FeaturePolarity::Bright, true}};
    Pixels oneByOne = noise;
    AreaFilterScratch scratch;
    // Baseline: the same three steps with pixels forced, in a scratch free to grow.
    ASSERT_EQ(areaFilterSequence(steps, packedView(oneByOne, width, height), scratch, FloodUnits::Pixels), 0);

    // Static so the captureless lambda below can reach it; reset to 0 because a static keeps its
    // value across repeated runs of the test.
    static std::atomic<int> reservations;
    reservations = 0;
    // The first reservation succeeds and every later one fails.
    const test::ScopedAreaFilterMemoryFailure onlyTheFirst([] { return ++reservations > 1; });
    Pixels plane = noise;
    AreaFilterScratch fresh;
    // Units are left to the filter with a fresh scratch; the call must still return 0 and match
    // the pixel baseline.
    ASSERT_EQ(areaFilterSequence(steps, packedView(plane, width, height), fresh), 0);
    EXPECT_GT(reservations, 1);  // runs were wanted after the first step
    EXPECT_EQ(plane, oneByOne);
}

}  // namespace
}  // namespace ov
