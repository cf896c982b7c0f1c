#include "smoothing/SmoothingStage.h"
#include "pipeline/RunTilePipeline.h"
#include "smoothing/ColourTwist.h"

#include "frame/EngineError.h"
#include "frame/ExportBoundary.h"
#include "support/ImageFill.h"
#include "support/ScopedAreaFilterMemoryFailure.h"
#include "support/SmoothPlaneReference.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace ov {
namespace {

// Three float planes of one size, filled from packed values.
struct Tile {
    Tile(int width, int height) : width(width), height(height)
    {
        for (auto& p : planes)
            p = std::make_unique<GIMG<float>>(width, height);
    }
    PlaneSet set() const { return {planes[0].get(), planes[1].get(), planes[2].get()}; }
    std::vector<float> values(int i) const { return test::contentsOf(*planes[i]); }

    int width;
    int height;
    std::array<std::unique_ptr<GIMG<float>>, 3> planes;
};

// Values as the tile fetch makes them, (v + 0.49) / 256, in blobs of a few levels.
std::vector<float> blobPlane(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<float> values(static_cast<size_t>(width) * height, (128 + 0.49f) / 256);
    for (int blob = 0; blob < width * height / 6; ++blob) {
        const int x = random() % width, y = random() % height, size = 1 + random() % 3;
        const float v = (random() % 4 * 80 + 0.49f) / 256;
        for (int dy = 0; dy < size && y + dy < height; ++dy)
            for (int dx = 0; dx < size && x + dx < width; ++dx)
                values[(y + dy) * width + x + dx] = v;
    }
    return values;
}

// The smoothing stage on the tile's three planes, one after the other.
void smoothTile(const Tile& tile, float featureBoost, int32_t area)
{
    PlaneScratch scratch;
    for (int i = 0; i < 3; ++i)
        smoothPlane(*tile.planes[i], {featureBoost, area}, scratch[i]);
}

Tile tileOf(int width, int height, unsigned seed)
{
    Tile tile(width, height);
    for (int i = 0; i < 3; ++i)
        test::fill(*tile.planes[i], blobPlane(width, height, seed + i));
    return tile;
}

// The stage against the plane-by-plane reference, over the cases the stage must get right:
// no work, only the quantisation, every combination of toggle and scales, area 5 (scales 1.25,
// 2.5, 5: thresholds 1, 2, 5) and 4 (no scale above 1).
TEST(SmoothingStage, MatchesTheReference)
{
    struct Case {
        float featureBoost;
        int area;
    };
    const Case cases[] = {{0, 0},   {0, 4},     {0, 5},    {0, 9},      {0, 37},    {0.5f, 0}, {2.5f, 37},
                          {40, 12}, {40.5f, 3}, {3, 1000}, {0.01f, 20}, {0.06f, 6}, {1.0f, -8}};
    unsigned seed = 100;
    for (const Case& c : cases) {
        const Tile tile = tileOf(23, 17, seed += 3);
        std::vector<float> before[3];
        for (int i = 0; i < 3; ++i)
            before[i] = tile.values(i);
        smoothTile(tile, c.featureBoost, c.area);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(tile.values(i), test::referenceSmoothPlane(before[i], 23, 17, c.featureBoost, c.area))
                << "featureBoost " << c.featureBoost << ", area " << c.area << ", plane " << i;
    }
}

// Tiles too narrow or too low for a 3 x 3 interior: the toggle passes change nothing, the
// scales still run.
TEST(SmoothingStage, TinyTilesMatchTheReference)
{
    const int shapes[][2] = {{1, 1}, {1, 9}, {2, 2}, {9, 2}, {3, 1}};
    unsigned seed = 700;
    for (const auto& shape : shapes) {
        const Tile tile = tileOf(shape[0], shape[1], seed += 3);
        const std::vector<float> before = tile.values(1);
        smoothTile(tile, 2.5f, 12);
        EXPECT_EQ(tile.values(1), test::referenceSmoothPlane(before, shape[0], shape[1], 2.5f, 12))
            << shape[0] << " x " << shape[1];
    }
}

// Without boost and with an area of 4 or less, the planes are only quantised: p becomes
// round(p * 255.5) / 255.5, saturated to 0 ... 255 codes.
TEST(SmoothingStage, SmallAreaWithoutBoostOnlyQuantises)
{
    Tile tile(256, 3);
    std::vector<float> values;
    for (int y = 0; y < 3; ++y)
        for (int v = 0; v < 256; ++v)
            values.push_back(y == 0 ? (v + 0.49f) / 256 : y == 1 ? v / 255.5f : (v - 100) / 100.0f);
    for (auto& p : tile.planes)
        test::fill(*p, values);

    smoothTile(tile, 0.0f, 4);

    for (size_t i = 0; i < values.size(); ++i) {
        const float code = std::clamp(std::nearbyint(values[i] * 255.5f), 0.0f, 255.0f);
        ASSERT_EQ(tile.values(0)[i], code * 0.0039138943f) << values[i];
    }
    // An 8-bit sample fetched as (v + 0.49) / 256 comes back to the same code.
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(std::nearbyint(tile.values(1)[v] * 256), v);
}

// On a flat background, bright and dark blobs of 1, 2 and 4 pixels: area 4 keeps them all,
// area 5 (thresholds 2 and 5) removes them all.
TEST(SmoothingStage, AreaFiveRemovesEveryBlobOfFewerThanFivePixels)
{
    const int w = 16, h = 8;
    std::vector<float> values(w * h, 128 / 255.5f);
    const int bright[] = {1 * w + 1, 1 * w + 5, 1 * w + 6, 5 * w + 1, 5 * w + 2, 6 * w + 1, 6 * w + 2};
    const int dark[] = {1 * w + 10, 1 * w + 13, 2 * w + 13, 5 * w + 9, 5 * w + 10, 6 * w + 9, 6 * w + 10};
    for (int p : bright)
        values[p] = 230 / 255.5f;
    for (int p : dark)
        values[p] = 20 / 255.5f;

    for (const int area : {4, 5}) {
        Tile tile(w, h);
        for (auto& p : tile.planes)
            test::fill(*p, values);
        smoothTile(tile, 0.0f, area);
        const std::vector<float> result = tile.values(0);
        for (int p = 0; p < w * h; ++p) {
            const float expected = area == 4 ? std::nearbyint(values[p] * 255.5f) * 0.0039138943f : 128 * 0.0039138943f;
            ASSERT_EQ(result[p], expected) << "area " << area << ", pixel " << p;
        }
    }
}

TEST(SmoothingStage, ConstantPlanesStayConstant)
{
    for (const float featureBoost : {0.0f, 0.5f, 3.0f, 40.5f}) {
        Tile tile(20, 12);
        for (int i = 0; i < 3; ++i)
            test::fill(*tile.planes[i], std::vector<float>(240, 0.2f + 0.3f * i));
        smoothTile(tile, featureBoost, 50);
        for (int i = 0; i < 3; ++i) {
            const std::vector<float> v = tile.values(i);
            EXPECT_TRUE(std::all_of(v.begin(), v.end(), [&](float x) { return x == v[0]; }))
                << "featureBoost " << featureBoost << ", plane " << i;
        }
    }
}

// The values that switch on the smoothing stage only (RGB, colour left as it is).
OvFilterValues smoothingOnly(float featureBoost, float area)
{
    OvFilterValues v{};
    v.featureBoost = featureBoost;
    v.smoothArea = area;
    v.contrast = 1.0f;
    v.saturation = 1.0f;
    v.saturationBoostInv = 1.0f;
    v.detailBoostInv = 1.0f;
    return v;
}

// The per-tile pipeline runs the three planes on worker threads, each with its own scratch.
TEST(SmoothingStage, ResultDoesNotDependOnTheNumberOfThreads)
{
    const int saved = omp_get_max_threads();
    std::vector<float> results[2][3];
    for (int run = 0; run < 2; ++run) {
        omp_set_num_threads(run == 0 ? 1 : 3);
        const Tile tile = tileOf(64, 48, 500);
        TileScratch scratch;
        runTilePipeline(tile.set(), smoothingOnly(1.5f, 60), scratch);
        runTilePipeline(tile.set(), smoothingOnly(0.0f, 200), scratch);  // the scratch serves a second tile
        for (int i = 0; i < 3; ++i)
            results[run][i] = tile.values(i);
    }
    omp_set_num_threads(saved);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(results[0][i], results[1][i]) << "plane " << i;
}

// A failing area filter, on the calling thread or on a worker thread of the plane loop, comes
// out of the stage as code 109 (-891 at an export's boundary) and never ends the process.
TEST(SmoothingStage, AreaFilterFailureComesOutAsCode109)
{
    const Tile tile = tileOf(30, 20, 900);
    TileScratch scratch;
    {
        const test::ScopedAreaFilterMemoryFailure noMemory([] { return true; });
        EXPECT_EQ(exportBoundary([&] {
                      runTilePipeline(tile.set(), smoothingOnly(0.0f, 100), scratch);
                      return 1;
                  }),
                  -891);
    }
    static std::atomic<bool> failedOnWorker{false};
    failedOnWorker = false;
    const int saved = omp_get_max_threads();
    omp_set_num_threads(3);
    {
        const test::ScopedAreaFilterMemoryFailure noMemoryOnWorkers([] {
            const bool worker = omp_get_thread_num() != 0;
            if (worker)
                failedOnWorker = true;
            return worker;
        });
        try {
            runTilePipeline(tile.set(), smoothingOnly(0.0f, 100), scratch);
            EXPECT_FALSE(failedOnWorker);
        } catch (const EngineError& e) {
            EXPECT_EQ(e.code, kAreaFilterFailed);
            EXPECT_TRUE(failedOnWorker);
        }
    }
    omp_set_num_threads(saved);
}

// A grey image gives constant chroma planes, which the smoothing keeps constant: smoothing in
// luma and chroma then agrees with smoothing in R, G, B within one 8-bit output code (written
// back as the tile write-back does: times 256, rounded, saturated). A fractional featureBoost
// would take one level off the constant chroma planes (the blend's rounding) and shift R and B
// by up to two codes, so the boost here is whole.
TEST(SmoothingStage, GreyImageSmoothsAlikeInLumaChromaAndRgb)
{
    const std::vector<float> grey = blobPlane(40, 30, 321);
    Tile rgb(40, 30), lumaChroma(40, 30);
    for (int i = 0; i < 3; ++i) {
        test::fill(*rgb.planes[i], grey);
        test::fill(*lumaChroma.planes[i], grey);
    }
    smoothTile(rgb, 2.0f, 30);
    twistToLumaChroma(lumaChroma.set());
    smoothTile(lumaChroma, 2.0f, 30);
    twistToRgb(lumaChroma.set());
    const auto code = [](float v) { return std::clamp(std::nearbyint(v * 256), 0.0f, 255.0f); };
    for (int i = 0; i < 3; ++i) {
        const std::vector<float> a = rgb.values(i), b = lumaChroma.values(i);
        for (size_t p = 0; p < a.size(); ++p)
            ASSERT_LE(std::abs(code(a[p]) - code(b[p])), 1) << "plane " << i << ", pixel " << p;
    }
}

}  // namespace
}  // namespace ov
