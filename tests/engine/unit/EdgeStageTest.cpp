#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "edges/EdgeKind.h"
#include "edges/EdgeStage.h"
#include "edges/FattenEdges.h"
#include "frame/ExportBoundary.h"
#include "frame/ParallelFor.h"
#include "image/SignalAllocation.h"
#include "primitives/Canny.h"
#include "primitives/GreyDilation.h"
#include "primitives/Sobel.h"
#include "primitives/WorkBuffer.h"
#include "support/ScopedAreaFilterMemoryFailure.h"
#include "support/StagePlanes.h"
#include "utils/GaussianStructuringElement.h"

namespace ov {
namespace {

using test::TestPlane;
using test::TestTile;

constexpr float kFromBytes = 0.003921568859f;

// The edge settings of one run; the defaults draw plain magnitudes.
struct Settings {
    int32_t kind = 1;
    float smoothArea = 0.0f;
    float strength = 1.0f;
    int32_t weak = 0;
    float smallLength = 0.0f;
    float fatten = 0.0f;
};

// A copy plane whose x 255 quantisation gives exactly the given levels.
TestPlane<float> copyOfLevels(const TestPlane<uint8_t>& levels)
{
    TestPlane<float> copy(levels.width(), levels.height());
    copy.forEach([&](int32_t x, int32_t y, float& v) { v = static_cast<float>(levels.at(x, y)) / 255.0f; });
    return copy;
}

// The edge map of one plane in 8-bit levels (map x 255, which is exact for our maps).
TestPlane<uint8_t> edgeLevels(const TestPlane<uint8_t>& levels, const Settings& s)
{
    TestPlane<float> copy = copyOfLevels(levels);
    AreaFilterScratch scratch;
    edgePlane(*copy, {s.kind, s.smoothArea, s.strength, s.weak, s.smallLength, s.fatten}, scratch);
    TestPlane<uint8_t> out(levels.width(), levels.height());
    out.forEach([&](int32_t x, int32_t y, uint8_t& v) {
        const float m = copy.at(x, y);
        const int32_t level = static_cast<int32_t>(std::lround(m / kFromBytes));
        EXPECT_EQ(m, static_cast<float>(level) * kFromBytes) << "not a multiple of 1/255 at " << x << "," << y;
        v = static_cast<uint8_t>(level);
    });
    return out;
}

TestPlane<uint8_t> verticalStep(int32_t h, uint8_t base = 20)
{
    TestPlane<uint8_t> levels(12, 7);
    levels.forEach([&](int32_t x, int32_t, uint8_t& v) { v = static_cast<uint8_t>(x < 6 ? base : base + h); });
    return levels;
}

uint8_t strongestOf(const TestPlane<uint8_t>& map)
{
    const std::vector<uint8_t> v = map.samples();
    return *std::max_element(v.begin(), v.end());
}

int32_t halfEvenShift(int64_t v, int shift)
{
    return static_cast<int32_t>((v + (int64_t(1) << (shift - 1)) - 1 + ((v >> shift) & 1)) >> shift);
}

struct StepCase {
    int32_t h, weak;
    float strength;
};

class FineEdgeOnAStep : public ::testing::TestWithParam<StepCase> {};

// Kind 1 on a vertical step of height h: |Dx| = 4h on the two columns beside the step, so
// A = h there; then f = M / (M - w + 1e-7), c = trunc(min(255, f x 32 x s)) and the level is
// ((h - low byte of w) x c) / 32 rounded half to even, 0 everywhere else.
TEST_P(FineEdgeOnAStep, LevelsAreExact)
{
    const StepCase& c = GetParam();
    Settings s;
    s.weak = c.weak;
    s.strength = c.strength;
    const TestPlane<uint8_t> map = edgeLevels(verticalStep(c.h), s);
    int32_t expected = 0;
    if (c.h > c.weak) {
        const float f = static_cast<float>(c.h) / (static_cast<float>(c.h) - static_cast<float>(c.weak) + 0.0000001f);
        const int32_t gain = static_cast<int32_t>(std::min(255.0f, f * (c.strength * 32.0f)));
        const int32_t lowered = std::max(c.h - (c.weak & 0xFF), 0);  // only the low byte is subtracted
        expected = std::min(255, halfEvenShift(static_cast<int64_t>(lowered) * gain, 5));
    }
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 12; ++x)
            ASSERT_EQ(map.at(x, y), x == 5 || x == 6 ? expected : 0) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Table, FineEdgeOnAStep,
                         ::testing::Values(StepCase{100, 0, 1.0f},   // f = 1, c = 32: the magnitude itself
                                           StepCase{1, 0, 1.0f},     // 1 + 1e-7 rounds up in float: c = 31, level 1
                                           StepCase{100, 30, 1.0f},  // c = trunc(100/70 x 32) = 45: 70 x 45 / 32 = 98.4
                                           StepCase{100, 30, 0.37f},  // c = 16: 70 x 16 / 32 = 35
                                           StepCase{50, 10, 0.6f},    // c = 24: 40 x 24 / 32 = 30
                                           StepCase{7, 2, 0.35f},     // c = 15: 5 x 15 / 32 = 2.34
                                           StepCase{120, 20, 5.0f},  // c capped at 255: 100 x 255 / 32 saturates at 255
                                           StepCase{100, 100, 1.0f},   // weak at the strongest magnitude: nothing
                                           StepCase{100, 180, 1.0f},   // weak above it: nothing
                                           StepCase{100, 356, 1.0f},   // low byte 100 subtracted, but 356 > M: nothing
                                           StepCase{100, -5, 1.0f}));  // low byte 251 subtracted: nothing survives

TEST(EdgeStage, NormalEdgeKindUsesTheFiveByFiveMaskAndShiftFive)
{
    // |Dx| of a step of h = 48h beside it and 16h one further out; / 32: 1.5h and 0.5h.
    const TestPlane<uint8_t> map = edgeLevels(verticalStep(50), Settings{.kind = 0});
    for (int32_t y = 0; y < 7; ++y) {
        EXPECT_EQ(map.at(4, y), 25);
        EXPECT_EQ(map.at(5, y), 75);
        EXPECT_EQ(map.at(6, y), 75);
        EXPECT_EQ(map.at(7, y), 25);
        EXPECT_EQ(map.at(0, y), 0);
        EXPECT_EQ(map.at(11, y), 0);
    }
}

TEST(EdgeStage, FineLineKeepsTheMagnitudeOnTheCannyLineOnly)
{
    // L1 = 4h on columns 5 and 6; the suppression keeps column 5 (strictly above its left
    // neighbour, equal to its right one). Value: round(4h x s / 2^7), then x 255/256.
    for (auto [h, strength] : {std::pair{100, 1.0f}, std::pair{60, 0.5f}, std::pair{200, 9.0f}}) {
        const TestPlane<uint8_t> map = edgeLevels(verticalStep(h), Settings{.kind = 3, .strength = strength});
        const int32_t s = static_cast<int32_t>(std::min(strength * 32.0f, 255.0f));
        const int32_t magnitude = std::min(255, halfEvenShift(4 * h * s, 7));
        const int32_t expected = halfEvenShift(magnitude * 255, 8);
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 12; ++x)
                ASSERT_EQ(map.at(x, y), x == 5 ? expected : 0) << "h " << h << " at " << x << "," << y;
    }
}

TEST(EdgeStage, LineKindsDrawOnlyWhereCannyMarksALine)
{
    // A noisy disc: every non-zero pixel of the map lies on a line of the detector, and the
    // line pixels carry round(L1 x s / 2^(p+5)) x 255/256.
    TestPlane<uint8_t> levels(48, 40);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> noise(-6, 6);
    levels.forEach([&](int32_t x, int32_t y, uint8_t& v) {
        v = static_cast<uint8_t>((std::hypot(x - 23.5, y - 19.2) < 11 ? 170 : 70) + noise(random));
    });
    for (int32_t kind : {2, 3}) {
        const EdgeKind k = edgeKindOf(kind);
        const int32_t weak = 10;
        const TestPlane<uint8_t> map = edgeLevels(levels, Settings{.kind = kind, .strength = 0.7f, .weak = weak});
        TestPlane<int16_t> dx(48, 40), dy(48, 40);
        TestPlane<uint8_t> lines(48, 40);
        WorkBuffer work(cannyBufferSize(48, 40) + sobelBufferSize(48, k.maskSize));
        sobelDerivatives(roiView(*levels), roiView(*dx), roiView(*dy), k.maskSize, work.bytes());
        const float low = static_cast<float>((weak + 1) * k.gain);
        canny(roiView(*dx), roiView(*dy), roiView(*lines), low, 2 * low, work.bytes());
        int32_t onLines = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 48; ++x) {
                const int32_t l1 = std::abs(dx.at(x, y)) + std::abs(dy.at(x, y));
                const int32_t magnitude = std::min(255, halfEvenShift(l1 * 22, k.shift + 5));  // s = 22
                const int32_t expected = lines.at(x, y) == 255 ? halfEvenShift(magnitude * 255, 8) : 0;
                ASSERT_EQ(map.at(x, y), expected) << "kind " << kind << " at " << x << "," << y;
                onLines += lines.at(x, y) == 255;
            }
        EXPECT_GT(onLines, 40) << "kind " << kind;
    }
}

TEST(EdgeStage, FlatPlaneGivesAZeroMapForEveryKind)
{
    for (int32_t kind = 0; kind < 4; ++kind) {
        const TestPlane<uint8_t> map =
            edgeLevels(TestPlane<uint8_t>(9, 6, 77), Settings{.kind = kind, .strength = 3.0f, .fatten = 2.0f});
        for (uint8_t v : map.samples())
            ASSERT_EQ(v, 0) << "kind " << kind;
    }
}

TEST(EdgeStage, KindsOutsideTheTableAreClamped)
{
    const TestPlane<uint8_t> step = verticalStep(90);
    EXPECT_EQ(edgeLevels(step, Settings{.kind = -7}).samples(), edgeLevels(step, Settings{.kind = 0}).samples());
    EXPECT_EQ(edgeLevels(step, Settings{.kind = 1000}).samples(), edgeLevels(step, Settings{.kind = 3}).samples());
    EXPECT_EQ(edgeKindOf(std::numeric_limits<int32_t>::min()).maskSize, 5);
    EXPECT_TRUE(edgeKindOf(std::numeric_limits<int32_t>::max()).lines);
}

TEST(EdgeStage, SmallEdgeRemovalSinksShortFragments)
{
    // One bright pixel: its edge ring of 8 pixels is a fragment shorter than 20 but not than 5.
    TestPlane<uint8_t> dot(11, 11, 40);
    dot.at(5, 5) = 140;
    const auto lit = [](const TestPlane<uint8_t>& m) {
        const std::vector<uint8_t> v = m.samples();
        return std::count_if(v.begin(), v.end(), [](uint8_t level) { return level > 0; });
    };
    const TestPlane<uint8_t> kept = edgeLevels(dot, Settings{.smallLength = 5.0f});
    EXPECT_EQ(kept.samples(), edgeLevels(dot, Settings{}).samples());
    EXPECT_GE(lit(kept), 8);
    EXPECT_EQ(lit(edgeLevels(dot, Settings{.smallLength = 20.0f})), 0);
    // Line kinds ignore the small-edge length.
    EXPECT_EQ(edgeLevels(dot, Settings{.kind = 3, .smallLength = 20.0f}).samples(),
              edgeLevels(dot, Settings{.kind = 3}).samples());
}

TEST(EdgeStage, SmallEdgeRemovalOnAMapWithNoZeroPixelClearsTheWeakestLevel)
{
    // A ramp rising by 3 per column: A = 6 inside, 3 on the two border columns (the replicated
    // border halves the difference there). The filter runs without taking the minimum out, so
    // the weakest connected level, the root, becomes 0; the interior is large and stays.
    TestPlane<uint8_t> ramp(14, 6);
    ramp.forEach([](int32_t x, int32_t, uint8_t& v) { v = static_cast<uint8_t>(10 + 3 * x); });
    const TestPlane<uint8_t> plain = edgeLevels(ramp, Settings{});
    const TestPlane<uint8_t> filtered = edgeLevels(ramp, Settings{.smallLength = 3.0f});
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 14; ++x) {
            const bool border = x == 0 || x == 13;
            EXPECT_EQ(plain.at(x, y), border ? 3 : 6);
            EXPECT_EQ(filtered.at(x, y), border ? 0 : 6);
        }
}

TEST(EdgeStage, PreSmoothingRemovesFeaturesBelowTheArea)
{
    TestPlane<uint8_t> spots(16, 12, 100);
    spots.at(4, 4) = spots.at(5, 4) = 200;  // a bright feature of 2 pixels
    spots.at(10, 8) = 10;                   // a dark feature of 1 pixel
    for (int32_t kind = 0; kind < 4; ++kind) {
        const TestPlane<uint8_t> smoothed = edgeLevels(spots, Settings{.kind = kind, .smoothArea = 3.9f});
        for (uint8_t v : smoothed.samples())
            ASSERT_EQ(v, 0) << "kind " << kind;
        const TestPlane<uint8_t> rough = edgeLevels(spots, Settings{.kind = kind, .smoothArea = 1.0f});
        EXPECT_GT(strongestOf(rough), 0) << "kind " << kind;
    }
}

TEST(FattenEdges, RadiusRule)
{
    EXPECT_EQ(fattenRadius(0.34f), 1);
    EXPECT_EQ(fattenRadius(0.5f), 1);
    EXPECT_EQ(fattenRadius(2.0f), 3);
    EXPECT_EQ(fattenRadius(10.0f), 15);
    // Outside input: capped, never overflowing.
    EXPECT_EQ(fattenRadius(42.0f), 63);
    EXPECT_EQ(fattenRadius(43.0f), kMaxFattenRadius);
    EXPECT_EQ(fattenRadius(1e30f), kMaxFattenRadius);
    EXPECT_EQ(fattenRadius(std::numeric_limits<float>::infinity()), kMaxFattenRadius);
    EXPECT_EQ(fattenRadius(std::numeric_limits<float>::quiet_NaN()), 1);
}

TEST(FattenEdges, ElementThatCannotBeAllocatedRaisesCode108)
{
    const TestPlane<uint8_t> a(8, 8, 1);
    TestPlane<uint8_t> b(8, 8);
    WorkPlanes work;
    ScopedSignalAllocFailure noSignals;
    EXPECT_EQ(exportBoundary([&] {
                  fattenEdges(*a, *b, 2.0f, work);
                  return 1;
              }),
              -892);
}

// The dilation's padded copy is lent by the stage's working memory: the same block serves every
// tile, and a buffer that is too small is refused with code 108 instead of being overrun.
TEST(FattenEdges, DilationBufferComesFromTheWorkingMemory)
{
    TestPlane<uint8_t> a(21, 13, 30);
    a.at(4, 5) = 200;
    a.at(17, 9) = 120;
    const int32_t r = fattenRadius(2.0f);
    const SignalPtr<int32_t> element = gaussianStructuringElement(2.0f, 2 * r + 1, 255);
    TestPlane<uint8_t> expected(21, 13);
    greyDilate(roiView(*a), roiView(*expected), {element.get(), r});

    WorkPlanes work;
    for (int tile = 0; tile < 3; ++tile) {
        TestPlane<uint8_t> b(21, 13);
        fattenEdges(*a, *b, 2.0f, work);
        EXPECT_EQ(b.samples(), expected.samples()) << tile;
        EXPECT_EQ(work.blockCount(), 1u) << tile;
    }

    std::vector<uint8_t> tooSmall(greyDilateBufferSize(21, 13, r) - 1);
    TestPlane<uint8_t> b(21, 13);
    EXPECT_EQ(exportBoundary([&] {
                  greyDilate(roiView(*a), roiView(*b), {element.get(), r}, tooSmall);
                  return 1;
              }),
              -892);
}

TEST(FattenEdges, ElementOfTheSliderMaximumHasFullyNegativeCorners)
{
    const SignalPtr<int32_t> element = gaussianStructuringElement(10.0f, 31, 255);
    for (size_t corner : {size_t{0}, size_t{30}, size_t{30 * 31}, size_t{31 * 31 - 1}})
        EXPECT_EQ(element[corner], -255);
    EXPECT_EQ(element[15 * 31 + 15], 0);
}

TEST(EdgeStage, FatteningStartsAboveOneThirdWithTheGaussianElement)
{
    TestPlane<uint8_t> dot(15, 15, 40);
    dot.at(7, 7) = 240;
    const TestPlane<uint8_t> plain = edgeLevels(dot, Settings{});
    EXPECT_EQ(edgeLevels(dot, Settings{.fatten = 0.33f}).samples(), plain.samples());
    for (float fatten : {0.34f, 2.0f}) {
        const int32_t r = fattenRadius(fatten);
        const SignalPtr<int32_t> element = gaussianStructuringElement(fatten, 2 * r + 1, 255);
        TestPlane<uint8_t> expected(15, 15);
        greyDilate(roiView(*plain), roiView(*expected), {element.get(), r});
        EXPECT_EQ(edgeLevels(dot, Settings{.fatten = fatten}).samples(), expected.samples()) << fatten;
    }
}

TEST(EdgeStage, HugeFattenIsCappedAndStaysInRange)
{
    TestPlane<uint8_t> dot(20, 9, 40);
    dot.at(3, 3) = 240;
    for (float fatten : {1e6f, std::numeric_limits<float>::infinity()}) {
        const TestPlane<uint8_t> map = edgeLevels(dot, Settings{.fatten = fatten});
        // With a huge variance the element is flat (0) over its 129 x 129 square: every pixel
        // takes the strongest edge level of the tile.
        const TestPlane<uint8_t> plain = edgeLevels(dot, Settings{});
        const uint8_t strongest = strongestOf(plain);
        for (uint8_t v : map.samples())
            ASSERT_EQ(v, strongest) << fatten;
    }
}

// Three different channels of a tile.
TestTile noisyTile(int32_t w, int32_t h)
{
    TestTile tile(w, h);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int k = 0; k < 3; ++k)
        tile.planes[k].forEach([&](int32_t x, int32_t y, float& v) {
            v = 0.5f + 0.3f * std::sin(0.2f * x * (k + 1) + 0.1f * y) + 0.05f * unit(random);
        });
    return tile;
}

// The edge stage on the tile's three copies in the pipeline's parallel loop, each with its own
// scratch.
void edgeTile(const TestTile& tile, const EdgeParams& params)
{
    PlaneScratch scratch;
    const PlaneSet copies = tile.set();
    parallelFor(kPlaneCount, [&](int i) { edgePlane(*copies[i], params, scratch[i]); });
}

TEST(EdgeStage, ResultDoesNotDependOnTheNumberOfThreads)
{
    std::vector<std::vector<float>> results;
    for (int threads : {1, 3, 8}) {
        omp_set_num_threads(threads);
        TestTile tile = noisyTile(64, 40);
        edgeTile(tile, {0, 3.0f, 1.2f, 4, 4.0f, 1.5f});
        std::vector<float> all;
        for (auto& p : tile.planes)
            for (float v : p.samples())
                all.push_back(v);
        results.push_back(all);
    }
    omp_set_num_threads(omp_get_num_procs());
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

// Allocation failures inside the worker threads of the plane loop come out of the loop and
// through the boundary as the export's result; the process goes on.
TEST(EdgeStage, InjectedFailuresOnWorkerThreadsGiveTheirResults)
{
    const auto run = [](int32_t kind, float smoothArea, float fatten) {
        TestTile tile = noisyTile(32, 24);
        return exportBoundary([&] {
            edgeTile(tile, {kind, smoothArea, 1.0f, 2, 3.0f, fatten});
            return 1;
        });
    };
    {
        ScopedSignalAllocFailure noSignals;
        for (int32_t kind = 0; kind < 4; ++kind)
            EXPECT_EQ(run(kind, 0.0f, 0.0f), -892) << "work buffer, kind " << kind;
    }
    {
        test::ScopedAreaFilterMemoryFailure noAreaFilter([] { return true; });
        EXPECT_EQ(run(1, 5.0f, 0.0f), -891) << "pre-smoothing";
        EXPECT_EQ(run(0, 0.0f, 0.0f), -891) << "small-edge removal";
        EXPECT_EQ(run(2, 0.0f, 0.0f), 1) << "line kinds use no area filter without pre-smoothing";
    }
    EXPECT_EQ(run(0, 5.0f, 2.0f), 1);
}

}  // namespace
}  // namespace ov
