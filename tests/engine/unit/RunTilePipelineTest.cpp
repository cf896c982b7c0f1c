#include "pipeline/RunTilePipeline.h"

#include "frame/EngineError.h"
#include "frame/ExportBoundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <omp.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace ov {
namespace {

TEST(EdgeFlags, DecodeInverseMonoAndKind)
{
    struct Case {
        int32_t flags;
        bool inverse, mono;
        int32_t kind;
    } const cases[] = {
        {0, false, false, 0},
        {3, false, false, 3},
        {1006, true, true, 2},
        {7, false, true, 3},
        {1003, true, false, 3},
        {4, false, true, 0},
        {1000, true, false, 0},
        // Out of range: the kind is clamped to 0 ... 3.
        {2007, true, true, 3},
        {-1, false, false, 0},
        {12, false, true, 3},
        {-5000, false, false, 0},
    };
    for (const Case& c : cases) {
        const EdgeFlags d = decodeEdgeFlags(c.flags);
        EXPECT_EQ(d.inverse, c.inverse) << c.flags;
        EXPECT_EQ(d.mono, c.mono) << c.flags;
        EXPECT_EQ(d.kind, c.kind) << c.flags;
    }
}

// ---- A tile and recording stages ----

constexpr int kSize = 24;

struct Tile {
    OwnedPlanes owned;
    Tile(float r, float g, float b)
    {
        const float values[] = {r, g, b};
        for (size_t k = 0; k < 3; ++k) {
            owned[k] = std::make_unique<GIMG<float>>(kSize, kSize);
            fill(k, values[k]);
        }
    }
    PlaneSet set() const { return {owned[0].get(), owned[1].get(), owned[2].get()}; }
    void fill(size_t k, float v)
    {
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
                owned[k]->row(y)[x] = v;
    }
    float at(size_t k, int32_t x = 5, int32_t y = 7) const { return owned[k]->row(y)[x]; }
};

bool holds(const GIMG<float>& plane, float v)
{
    for (int32_t y = 0; y < plane.roiHeight; ++y)
        for (int32_t x = 0; x < plane.roiWidth; ++x)
            if (!(plane.row(y)[x] == v))
                return false;
    return true;
}

// What the stubs saw; the stubs run on worker threads, so every record is locked.
struct Record {
    std::mutex lock;
    std::vector<std::string> calls;
    float original[3] = {0, 0, 0};  // the tile as fetched
    bool sawOriginal = true;
    float edgeValue = 0.5f;
    float detailValue = 0.0f;
    int32_t failSmoothingPlane = -1;
    int32_t failEdgePlane = -1;

    // The area-filter memory and working planes of each stage task, in the order of the calls.
    std::vector<std::pair<const AreaFilterScratch*, const WorkPlanes*>> memories;

    void add(const std::string& call)
    {
        std::lock_guard<std::mutex> guard(lock);
        calls.push_back(call);
    }
    void memory(const AreaFilterScratch* scratch, const WorkPlanes* work)
    {
        std::lock_guard<std::mutex> guard(lock);
        memories.emplace_back(scratch, work);
    }
    void check(bool fine)
    {
        std::lock_guard<std::mutex> guard(lock);
        sawOriginal = sawOriginal && fine;
    }
};
Record* record = nullptr;

size_t planeIndexOf(const GIMG<float>& plane)
{
    for (size_t k = 0; k < 3; ++k)
        if (holds(plane, record->original[k]))
            return k;
    return 3;
}

const TileStages kRecordingStages = {
    [](const PlaneSet&) { record->add("twist"); },
    [](const PlaneSet&) { record->add("untwist"); },
    [](GIMG<float>& plane, const SmoothingParams& params, AreaFilterScratch& scratch, WorkPlanes& work) {
        const size_t k = planeIndexOf(plane);  // before it is changed
        record->add("smooth " + std::to_string(params.area));
        record->memory(&scratch, &work);
        for (int32_t y = 0; y < plane.roiHeight; ++y)
            for (int32_t x = 0; x < plane.roiWidth; ++x)
                plane.row(y)[x] = 0.0f;
        if (static_cast<int32_t>(k) == record->failSmoothingPlane)
            throw EngineError{kAreaFilterFailed};
    },
    [](const PlaneSet&, float, float, float, float) { record->add("colour"); },
    [](const GIMG<float>& r, const GIMG<float>& g, const GIMG<float>& b, GIMG<float>& lum, WorkPlanes&) {
        record->add("luminance");
        record->check(holds(r, record->original[0]) && holds(g, record->original[1]) && holds(b, record->original[2]));
        (void)lum;
    },
    [](GIMG<float>& lum, const DetailParams&, AreaFilterScratch& scratch, WorkPlanes& work) {
        record->add("details");
        record->memory(&scratch, &work);
        for (int32_t y = 0; y < lum.roiHeight; ++y)
            for (int32_t x = 0; x < lum.roiWidth; ++x)
                lum.row(y)[x] = record->detailValue;
    },
    [](GIMG<float>& copy, const EdgeParams& params, AreaFilterScratch& scratch, WorkPlanes& work) {
        const size_t k = planeIndexOf(copy);
        record->check(k < 3);
        record->add("edges " + std::to_string(params.kind));
        record->memory(&scratch, &work);
        for (int32_t y = 0; y < copy.roiHeight; ++y)
            for (int32_t x = 0; x < copy.roiWidth; ++x)
                copy.row(y)[x] = record->edgeValue * static_cast<float>(k + 1) / 3.0f;
        if (static_cast<int32_t>(k) == record->failEdgePlane)
            throw EngineError{kNoWorkBuffer};
    },
};

struct Values {
    float brightness, smoothArea, featureBoost;
    int32_t colorSpace;
    float detailStrength, edgeStrength;
    int32_t edgeFlags = 0;

    OvFilterValues filterValues() const
    {
        OvFilterValues v{};
        v.brightness = brightness;
        v.smoothArea = smoothArea;
        v.featureBoost = featureBoost;
        v.colorSpace = colorSpace;
        v.detailStrength = detailStrength;
        v.edgeStrength = edgeStrength;
        v.edgeFlags = edgeFlags;
        return v;
    }
};

class TilePipelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        record = &rec;
        rec.original[0] = 0.8f;
        rec.original[1] = 0.6f;
        rec.original[2] = 0.2f;
    }
    void TearDown() override { record = nullptr; }

    // Runs the pipeline at one thread, where the independent tasks run in their listed order.
    void run(const Values& v, int threads = 1)
    {
        const int before = omp_get_max_threads();
        omp_set_num_threads(threads);
        result = exportBoundary([&] {
            runTilePipeline(tile.set(), v.filterValues(), scratch, kRecordingStages);
            return 1;
        });
        omp_set_num_threads(before);
    }

    Record rec;
    Tile tile{0.8f, 0.6f, 0.2f};
    TileScratch scratch;
    int32_t result = 0;
};

using Calls = std::vector<std::string>;

TEST_F(TilePipelineTest, EachThresholdSwitchesItsStage)
{
    struct Case {
        Values values;
        Calls calls;
    } const cases[] = {
        {{0.99f, 0, 0, 1, 0, 0}, {"colour"}},  // no twist without smoothing; 0.99 is not beyond
        {{0.5f, 1.9f, 0, 1, 0, 0}, {"twist", "smooth 1", "smooth 1", "smooth 1", "untwist", "colour"}},
        {{0.5f, 0.5f, 0, 1, 0, 0}, {"colour"}},
        {{0.5f, 0, 0.02f, 0, 0, 0}, {"smooth 0", "smooth 0", "smooth 0", "colour"}},
        {{0.5f, 0, 0.01f, 1, 0.01f, 0.01f}, {"colour"}},  // thresholds are exclusive
        {{1.0f, 100, 1, 1, 0.5f, 0.5f, 1006}, {"luminance", "details", "edges 2", "edges 2", "edges 2"}},
        {{-1.0f, 100, 1, 1, 0, 0}, {}},
        {{0.0f, 1e12f, 0, 1, 0.5f, 0.5f, 7},
         {"luminance", "twist", "smooth 2147483647", "smooth 2147483647", "smooth 2147483647", "details", "edges 3",
          "edges 3", "edges 3", "untwist", "colour"}},
        {{0.0f, 0, 0, 1, 0, 0.5f, 2007}, {"edges 3", "edges 3", "edges 3", "colour"}},
    };
    for (const Case& c : cases) {
        rec.calls.clear();
        tile = Tile(0.8f, 0.6f, 0.2f);
        run(c.values);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(rec.calls, c.calls) << "brightness " << c.values.brightness << ", area " << c.values.smoothArea;
    }
    EXPECT_TRUE(rec.sawOriginal);
}

// Stage tasks that run at the same time must never share working memory; one after the other
// they share one set, the tile's own working planes.
TEST_F(TilePipelineTest, ConcurrentStageTasksGetMemoryOfTheirOwn)
{
    const Values all{0.0f, 50, 0, 0, 0.5f, 0.5f};
    run(all, 8);
    ASSERT_EQ(rec.memories.size(), 7u);
    std::set<const void*> scratches, planes;
    for (const auto& [scratch, work] : rec.memories) {
        scratches.insert(scratch);
        planes.insert(work);
    }
    EXPECT_EQ(scratches.size(), 7u);
    EXPECT_EQ(planes.size(), 7u);
    EXPECT_EQ(planes.count(&scratch.tilePlanes), 0u);

    rec.memories.clear();
    tile = Tile(0.8f, 0.6f, 0.2f);
    run(all, 1);
    ASSERT_EQ(rec.memories.size(), 7u);
    for (const auto& [scratch, work] : rec.memories) {
        EXPECT_EQ(scratch, &this->scratch.smoothing[0]);
        EXPECT_EQ(work, &this->scratch.tilePlanes);
    }
}

TEST_F(TilePipelineTest, BrightnessBeyondTheThresholdPaintsTheBase)
{
    run({1.0f, 0, 0, 1, 0, 0});
    for (size_t k = 0; k < 3; ++k)
        EXPECT_TRUE(holds(*tile.owned[k], 1.0f));
    tile = Tile(0.8f, 0.6f, 0.2f);
    run({-1.0f, 0, 0, 1, 0, 0});
    for (size_t k = 0; k < 3; ++k)
        EXPECT_TRUE(holds(*tile.owned[k], 0.0f));
}

TEST_F(TilePipelineTest, DetailAndEdgeStagesSeeTheTileAsFetched)
{
    // The smoothing stub zeroes the planes; the detail and edge stubs check what they got.
    run({0.0f, 50, 0, 0, 0.5f, 0.5f}, 8);
    EXPECT_TRUE(rec.sawOriginal);
    EXPECT_EQ(rec.calls.size(), 1u + 3u + 1u + 3u + 1u);
}

TEST_F(TilePipelineTest, DetailsAreAddedToEveryPlane)
{
    rec.detailValue = 0.125f;
    run({1.0f, 0, 0, 1, 0.5f, 0});  // white base
    for (size_t k = 0; k < 3; ++k)
        EXPECT_TRUE(holds(*tile.owned[k], 1.125f));
}

TEST_F(TilePipelineTest, EdgesAreDrawnByMultiplyingOrAdding)
{
    // The edge stub gives map k the value 0.5 (k + 1) / 3; the brightness 0.5 base stays as fetched.
    struct Case {
        int32_t flags;
        float expected[3];
    } const cases[] = {
        {0, {0.8f * (1 - 0.5f / 3), 0.6f * (1 - 1.0f / 3), 0.2f * (1 - 0.5f)}},  // colour, multiplied
        {1000, {0.8f + 0.5f / 3, 0.6f + 1.0f / 3, 0.2f + 0.5f}},                 // colour, added
        {4, {0.8f * (1 - 0.5f), 0.6f * (1 - 0.5f), 0.2f * (1 - 0.5f)}},          // mono: the maximum
        {1004, {0.8f + 0.5f, 0.6f + 0.5f, 0.2f + 0.5f}},
    };
    for (const Case& c : cases) {
        tile = Tile(0.8f, 0.6f, 0.2f);
        run({0.5f, 0, 0, 1, 0, 0.5f, c.flags}, 8);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(tile.at(k), c.expected[k]) << "flags " << c.flags << ", plane " << k;
    }
}

// ---- The engine's stages in reused working memory ----

// A tile of smooth gradients with noise, so that every stage finds features and edges.
Tile noisyTile(uint32_t seed)
{
    Tile tile(0, 0, 0);
    uint32_t state = seed;
    for (size_t k = 0; k < 3; ++k)
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x) {
                state = state * 1664525u + 1013904223u;
                const float noise = static_cast<float>(state >> 24) / 255.0f;
                tile.owned[k]->row(y)[x] = 0.5f * static_cast<float>((x * (k + 1) + y) % kSize) / kSize + 0.5f * noise;
            }
    return tile;
}

// Every stage at work: smoothing with a fractional feature boost, the detail power curve, line
// edges (Canny) with pre-smoothing, small-edge removal and fattening.
OvFilterValues everyStage()
{
    OvFilterValues v{};
    v.colorSpace = 1;
    v.featureBoost = 1.5f;
    v.smoothArea = 40.0f;
    v.contrast = 1.0f;
    v.saturation = 1.0f;
    v.saturationBoostInv = 1.0f;
    v.detailStrength = 0.5f;
    v.detailBoostInv = 0.7f;
    v.detailArea = 60.0f;
    v.smallDetailArea = 3.0f;
    v.weakDetail = 0.2f;
    v.edgeFlags = 2;
    v.edgeSmoothArea = 5.0f;
    v.edgeStrength = 1.0f;
    v.weakEdgeLevel = 2;
    v.smallEdgeLength = 3.0f;
    v.edgeFatten = 2.0f;
    return v;
}

size_t reservedBytes(const TileScratch& scratch)
{
    size_t total = scratch.tilePlanes.reservedBytes() + scratch.detailPlanes.reservedBytes();
    for (size_t k = 0; k < 3; ++k)
        total += scratch.smoothingPlanes[k].reservedBytes() + scratch.edgePlanes[k].reservedBytes();
    return total;
}

bool samePlanes(const Tile& a, const Tile& b)
{
    for (size_t k = 0; k < 3; ++k)
        for (int32_t y = 0; y < kSize; ++y)
            if (std::memcmp(a.owned[k]->row(y), b.owned[k]->row(y), kSize * sizeof(float)) != 0)
                return false;
    return true;
}

// Memory left over from earlier tiles never shows in a tile's result, and after the first tile
// no further working memory is taken, with the stages side by side or one after the other.
TEST(TilePipelineMemory, LaterTilesReuseTheFirstTilesMemoryWithTheSameResult)
{
    for (int threads : {1, 8}) {
        const int before = omp_get_max_threads();
        omp_set_num_threads(threads);
        TileScratch reused;
        size_t afterFirst = 0;
        for (uint32_t seed : {1u, 2u, 3u}) {
            Tile tile = noisyTile(seed);
            runTilePipeline(tile.set(), everyStage(), reused);
            if (seed == 1)
                afterFirst = reservedBytes(reused);
            TileScratch fresh;
            Tile expected = noisyTile(seed);
            runTilePipeline(expected.set(), everyStage(), fresh);
            EXPECT_TRUE(samePlanes(tile, expected)) << "tile " << seed << " at " << threads << " threads";
        }
        EXPECT_GT(afterFirst, 0u);
        EXPECT_EQ(reservedBytes(reused), afterFirst) << threads << " threads";
        omp_set_num_threads(before);
    }
}

TEST(DrawEdges, HalfAnEdgeOnPointEight)
{
    Tile planes(0.8f, 0.8f, 0.8f);
    Tile maps(0.5f, 0.5f, 0.5f);
    drawEdges(planes.set(), maps.set(), EdgeFlags{false, false, 0});
    EXPECT_EQ(planes.at(0), 0.4f);
    Tile inverse(0.8f, 0.8f, 0.8f);
    Tile maps2(0.5f, 0.5f, 0.5f);
    drawEdges(inverse.set(), maps2.set(), EdgeFlags{true, false, 0});
    EXPECT_FLOAT_EQ(inverse.at(2), 1.3f);
    // Mono: the largest of the three maps, here only in the blue one.
    Tile mono(0.8f, 0.8f, 0.8f);
    Tile maps3(0.0f, 0.25f, 0.5f);
    drawEdges(mono.set(), maps3.set(), EdgeFlags{false, true, 0});
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(mono.at(k), 0.4f);
}

// Inside a team that filters tiles side by side, the stage tasks may be run by any thread of the
// team: each in the memory of the thread that runs it (one task at a time, so in its shared
// set), never in another's; and the base's failure still comes first.
TEST_F(TilePipelineTest, TasksTakenOverInATeamWorkInTheMemoryOfTheThreadThatRunsThem)
{
    constexpr int kThreads = 4;
    std::vector<TileScratch> team(kThreads);
    const auto runInTeam = [&] {
#pragma omp parallel num_threads(kThreads)
#pragma omp single
        result = exportBoundary([&] {
            runTilePipeline(tile.set(), Values{0.0f, 50, 0, 0, 0.5f, 0.5f}.filterValues(),
                            team[static_cast<size_t>(omp_get_thread_num())], kRecordingStages, team);
            return 1;
        });
    };

    runInTeam();
    EXPECT_EQ(result, 1);
    ASSERT_EQ(rec.memories.size(), 7u);
    for (const auto& [scratch, work] : rec.memories) {
        const auto owner = std::find_if(team.begin(), team.end(), [&](const TileScratch& s) {
            return scratch == &s.smoothing[0] && work == &s.tilePlanes;
        });
        EXPECT_NE(owner, team.end());
    }

    rec.failSmoothingPlane = 2;
    rec.failEdgePlane = 0;
    tile = Tile(0.8f, 0.6f, 0.2f);
    runInTeam();
    EXPECT_EQ(result, resultOfCode(kAreaFilterFailed));
}

TEST_F(TilePipelineTest, TheBasesFailureComesFirstAtEveryThreadCount)
{
    rec.failSmoothingPlane = 2;
    rec.failEdgePlane = 0;
    for (int threads : {1, 8}) {
        tile = Tile(0.8f, 0.6f, 0.2f);
        run({0.0f, 50, 0, 0, 0, 0.5f}, threads);
        EXPECT_EQ(result, resultOfCode(kAreaFilterFailed)) << threads;
    }
    rec.failSmoothingPlane = -1;
    tile = Tile(0.8f, 0.6f, 0.2f);
    run({0.0f, 50, 0, 0, 0, 0.5f}, 8);
    EXPECT_EQ(result, resultOfCode(kNoWorkBuffer));
}

}  // namespace
}  // namespace ov
