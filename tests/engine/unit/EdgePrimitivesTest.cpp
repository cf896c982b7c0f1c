/*
 * Checks the edge primitives one at a time against values worked out by hand: Sobel derivatives of
 * step planes with the 3 and 5 masks, the absolute-sum and byte-clamping gradient arithmetic, the
 * scaled multiplies, and grey dilation. Each primitive is called on `roiView` views of
 * `TestPlane`s. Sobel takes its scratch from a `WorkBuffer` sized by `sobelBufferSize`, and a
 * buffer that is too small must raise `EngineError` with `kNoWorkBuffer`. Grey dilation is
 * compared pixel by pixel with a brute-force version of its definition, with the plane border
 * replicated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "frame/EngineError.h"
#include "image/SignalAllocation.h"
#include "primitives/GradientArithmetic.h"
#include "primitives/GreyDilation.h"
#include "primitives/ScaledMultiply.h"
#include "primitives/Sobel.h"
#include "primitives/WorkBuffer.h"
#include "support/StagePlanes.h"
#include "utils/GaussianStructuringElement.h"

namespace ov {
namespace {

using test::TestPlane;

// A plane that rises by h to the right of column `at` (left 10, right 10 + h).
TestPlane<uint8_t> verticalStep(int32_t w, int32_t h, int32_t at, int32_t height)
{
    TestPlane<uint8_t> plane(w, h);
    plane.forEach([&](int32_t x, int32_t, uint8_t& v) { v = static_cast<uint8_t>(x < at ? 10 : 10 + height); });
    return plane;
}

struct Derivatives {
    Derivatives(int32_t w, int32_t h) : dx(w, h), dy(w, h) {}
    TestPlane<int16_t> dx, dy;
};

Derivatives sobelOf(const TestPlane<uint8_t>& src, int maskSize)
{
    Derivatives d(src.width(), src.height());
    // The scratch depends only on width and mask size, and `sobelDerivatives` writes its
    // intermediate rows into `work.bytes()`.
    WorkBuffer work(sobelBufferSize(src.width(), maskSize));
    sobelDerivatives(roiView(*src), roiView(*d.dx), roiView(*d.dy), maskSize, work.bytes());
    return d;
}

TEST(Sobel, StepToTheRightGivesPositiveDxOfTheMaskGain)
{
    // Columns 0 to 3 hold 10 and columns 4 to 8 hold 60.
    const TestPlane<uint8_t> step = verticalStep(9, 6, 4, 50);
    const Derivatives d3 = sobelOf(step, 3);
    const Derivatives d5 = sobelOf(step, 5);
    for (int32_t y = 0; y < 6; ++y) {  // every row, the replicated top and bottom included
        for (int32_t x = 0; x < 9; ++x) {
            // The 3x3 mask weighs its right and left columns by 1, 2 and 1. Columns 3 and 4 each
            // see the 50 jump across all three rows, so 50 x 4 = 200. Every other column sees no
            // difference.
            EXPECT_EQ(d3.dx.at(x, y), x == 3 || x == 4 ? 4 * 50 : 0) << x << "," << y;
            // For the 5x5 mask the columns are weighted by 1, 4, 6, 4, 1 (sum 16) and the offsets
            // by 2 and 1. Column 3 sees both right taps lit: (2 + 1) x 16 x 50. Column 2 sees only
            // the outer tap: 1 x 16 x 50.
            const int expected5 = x == 3 || x == 4 ? 48 * 50 : (x == 2 || x == 5 ? 16 * 50 : 0);
            EXPECT_EQ(d5.dx.at(x, y), expected5) << x << "," << y;
            EXPECT_EQ(d3.dy.at(x, y), 0);
            EXPECT_EQ(d5.dy.at(x, y), 0);
        }
    }
}

TEST(Sobel, StepDownwardsGivesPositiveDy)
{
    TestPlane<uint8_t> plane(5, 6);
    // Rows 0 to 2 are 200 and rows 3 to 5 are 100, so the level falls by 100 going down. Rows 2
    // and 3 give 4 x (-100) = -400.
    plane.forEach([](int32_t, int32_t y, uint8_t& v) { v = y < 3 ? 200 : 100; });
    const Derivatives d = sobelOf(plane, 3);
    for (int32_t x = 0; x < 5; ++x) {
        EXPECT_EQ(d.dy.at(x, 2), -400);
        EXPECT_EQ(d.dy.at(x, 3), -400);
        EXPECT_EQ(d.dy.at(x, 0), 0);
        EXPECT_EQ(d.dx.at(x, 2), 0);
    }
}

TEST(Sobel, TooSmallWorkBufferRaisesCode108)
{
    const TestPlane<uint8_t> plane(40, 3, 1);
    TestPlane<int16_t> dx(40, 3), dy(40, 3);
    // Half the size needed for a 5 mask, so the call must throw before writing.
    std::vector<uint8_t> small(sobelBufferSize(40, 5) / 2);
    try {
        sobelDerivatives(roiView(*plane), roiView(*dx), roiView(*dy), 5, small);
        FAIL() << "no failure";
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code, kNoWorkBuffer);
    }
}

TEST(GradientArithmetic, AbsoluteSumScaledRoundsHalvesToEvenAndSaturates)
{
    TestPlane<int16_t> dx(6, 1), sum(6, 1);
    const int16_t a[6] = {4, -4, 12, -20, 32767, -32768};
    const int16_t b[6] = {2, -6, 8, 8, 32767, -32768};
    for (int32_t x = 0; x < 6; ++x) {
        dx.at(x, 0) = a[x];
        sum.at(x, 0) = b[x];
    }
    absSumScaled(roiView(*dx), roiView(*sum), 2);
    // 6/4 = 1.5 -> 2, 10/4 = 2.5 -> 2, 20/4 = 5, 28/4 = 7, 65534/4 -> 16384 (16383.5 to even), 65536/4 = 16384.
    EXPECT_EQ(sum.samples(), (std::vector<int16_t>{2, 2, 5, 7, 16384, 16384}));
    // `sum` now holds the first call's output. With shift 0: 4 + 2 = 6, 12 + 5 = 17, 20 + 7 = 27.
    // The last two, 32767 + 16384 and 32768 + 16384, saturate at 32767.
    absSumScaled(roiView(*dx), roiView(*sum), 0);
    EXPECT_EQ(sum.samples(), (std::vector<int16_t>{6, 6, 17, 27, 32767, 32767}));

    TestPlane<uint8_t> bytes(6, 1);
    // `shortsToBytes` clamps to 0..255: -5 becomes 0, and 256 and 1000 become 255.
    dx.at(0, 0) = -5, dx.at(1, 0) = 0, dx.at(2, 0) = 255, dx.at(3, 0) = 256, dx.at(4, 0) = 1000, dx.at(5, 0) = 7;
    shortsToBytes(roiView(*dx), roiView(*bytes));
    EXPECT_EQ(bytes.samples(), (std::vector<uint8_t>{0, 0, 255, 255, 255, 7}));
}

TEST(ScaledMultiply, RoundsHalvesToEvenAndSaturates)
{
    TestPlane<uint8_t> plane(5, 1);
    const uint8_t in[5] = {1, 3, 5, 100, 255};
    for (int32_t x = 0; x < 5; ++x)
        plane.at(x, 0) = in[x];
    multiplyCScaled(roiView(*plane), 8, 4);  // x 8/16: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 50, 127.5 -> 128
    EXPECT_EQ(plane.samples(), (std::vector<uint8_t>{0, 2, 2, 50, 128}));
    // The input is now {0, 2, 2, 50, 128}. Multiplying by 255/16 gives 2 -> 31.875 -> 32 and 50 ->
    // 796.9, which saturates at 255.
    multiplyCScaled(roiView(*plane), 255, 4);  // saturates
    EXPECT_EQ(plane.samples(), (std::vector<uint8_t>{0, 32, 32, 255, 255}));

    TestPlane<uint8_t> a(4, 1), b(4, 1);
    const uint8_t av[4] = {255, 255, 1, 128}, bv[4] = {255, 0, 128, 255};
    for (int32_t x = 0; x < 4; ++x)
        a.at(x, 0) = av[x], b.at(x, 0) = bv[x];
    multiplyScaled(roiView(*b), roiView(*a), 8);  // 65025/256 = 254.00, 0, 0.5 -> 0, 32640/256 = 127.5 -> 128
    EXPECT_EQ(a.samples(), (std::vector<uint8_t>{254, 0, 0, 128}));

    TestPlane<int16_t> shorts(4, 1);
    const int16_t sv[4] = {100, 24480, -3, 1};
    for (int32_t x = 0; x < 4; ++x)
        shorts.at(x, 0) = sv[x];
    multiplyCScaled(roiView(*shorts), 255, 10);  // 24.90 -> 25, 6096.09 -> 6096, -0.747 -> -1, 0.249 -> 0
    EXPECT_EQ(shorts.samples(), (std::vector<int16_t>{25, 6096, -1, 0}));
}

// The definition, pixel by pixel.
TestPlane<uint8_t> bruteForceDilation(const TestPlane<uint8_t>& src, const int32_t* element, int32_t r)
{
    // The element is an n x n row-major table centred on offset (r, r).
    const int32_t w = src.width(), h = src.height(), n = 2 * r + 1;
    TestPlane<uint8_t> out(w, h);
    out.forEach([&](int32_t x, int32_t y, uint8_t& v) {
        int32_t best = 0;
        for (int32_t j = 0; j < n; ++j)
            for (int32_t i = 0; i < n; ++i) {
                // Clamping the coordinates replicates the edge pixels, so planes smaller than the
                // element still read valid samples.
                const int32_t sx = std::clamp(x + i - r, 0, w - 1), sy = std::clamp(y + j - r, 0, h - 1);
                // Each tap is clamped to 0..255 before the maximum. Since `best` starts at 0, a
                // tap that goes negative never lowers the result.
                best = std::max(best, std::clamp(src.at(sx, sy) + element[j * n + i], 0, 255));
            }
        v = static_cast<uint8_t>(best);
    });
    return out;
}

TEST(GreyDilation, EqualsTheDefinitionOnSparsePlanesIncludingPlanesNarrowerThanTheRadius)
{
    // Fixed seeds keep the sparse planes the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(1, 255);
    std::bernoulli_distribution lit(0.03);
    struct Case {
        float s;
        int32_t r;
    };
    const Case cases[] = {{0.5f, 1}, {2.0f, 3}, {10.0f, 15}};
    // These include 5-pixel sides and a single pixel, all narrower than the radius 15 element.
    const std::pair<int32_t, int32_t> sizes[] = {{37, 29}, {5, 40}, {40, 5}, {1, 1}, {3, 2}};
    for (const Case& c : cases) {
        const SignalPtr<int32_t> element = gaussianStructuringElement(c.s, 2 * c.r + 1, 255);
        for (auto [w, h] : sizes) {
            TestPlane<uint8_t> src(w, h);
            src.forEach(
                [&](int32_t, int32_t, uint8_t& v) { v = lit(random) ? static_cast<uint8_t>(value(random)) : 0; });
            src.at(w / 2, h / 2) = 240;  // at least one lit pixel
            TestPlane<uint8_t> dst(w, h);
            greyDilate(roiView(*src), roiView(*dst), {element.get(), c.r});
            EXPECT_EQ(dst.samples(), bruteForceDilation(src, element.get(), c.r).samples())
                << "r " << c.r << " size " << w << "x" << h;
        }
    }
}

TEST(GreyDilation, PositiveElementValuesRaiseAndSaturate)
{
    // Adding -300 to any byte clamps to 0, so only the centre tap and the tap below (j = 2, i = 1)
    // can lift a pixel.
    const int32_t element[9] = {-300, -300, -300, -300, 0, -300, -300, 10, -300};  // centre and the pixel below
    TestPlane<uint8_t> src(3, 3), dst(3, 3);
    src.forEach([](int32_t x, int32_t y, uint8_t& v) { v = static_cast<uint8_t>(y == 2 ? 250 : 20 * x); });
    greyDilate(roiView(*src), roiView(*dst), {element, 1});
    EXPECT_EQ(dst.samples(), bruteForceDilation(src, element, 1).samples());
    // The pixel below, (0, 2), is 250, and 250 + 10 = 260 clamps to 255.
    EXPECT_EQ(dst.at(0, 1), 255);  // 250 below + 10
}

}  // namespace
}  // namespace ov
