/*
 * Drives filterTiled with small test pipelines (nothing, a tile mean, painting, counting,
 * recording, sleeping or throwing) on synthetic images whose destination starts filled with one
 * known byte, so any byte the filter writes or leaves alone can be told apart. The tests pin
 * byte-for-byte round trips, results that do not depend on the queue shape, exact seam blending,
 * rounding and saturation on write-back, the values each tile receives, the order and thread of
 * progress calls, cancelling, the caller's allocator and guard byte, and how exceptions and bad
 * jobs become result codes. Several tests use a 3 x 3 tile layout and identify each tile from the
 * position values held in its first sample.
 */
#include "tiledfilter/TiledFilter.h"

#include "HostImage.h"
#include "frame/EngineError.h"
#include "frame/ParallelFor.h"
#include "tiling/BlendRamp.h"
#include "tiling/TilePlan.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace ov {
namespace {

using test::HostImage;
using test::jobFor;
using test::positionImage;

// The fill byte of every fresh destination; rowsUntouched and paddingUntouched look for it.
constexpr uint8_t kUntouched = 0xAB;

// filterTiled with `workers` workers and `workers` + 2 slots, all through copies of one pipeline.
int32_t filterWith(const PSFilterJob* job, const OvFilterValues& values, const TilePipeline& pipeline,
                   TileQueueSize queue)
{
    // One copy of the pipeline per worker, and at least one even when the worker count is 0 or
    // negative. Copies share whatever the pipeline captures by reference or through a shared
    // pointer.
    const std::vector<TilePipeline> pipelines(static_cast<size_t>(std::max(queue.workers, 1)), pipeline);
    return filterTiled(job, values, pipelines, queue);
}
int32_t filterWith(const PSFilterJob* job, const OvFilterValues& values, const TilePipeline& pipeline, int32_t workers)
{
    // The integer overload always gives the queue two more slots than workers.
    return filterWith(job, values, pipeline, TileQueueSize{workers, workers + 2});
}

// Queues of several shapes: one worker with one slot, workers with as many slots, fewer slots
// than workers, the engine's shape, more workers than tiles.
const TileQueueSize kQueues[] = {{1, 1}, {2, 2}, {3, 1}, {4, 6}, {8, 10}, {40, 3}};

std::string shapeOf(TileQueueSize queue)
{
    return std::to_string(queue.workers) + " workers, " + std::to_string(queue.slots) + " slots";
}

// Leaves the planes as they are, so the output must equal the source after conversion to floats
// and back.
const TilePipeline kIdentity = [](const PlaneSet&, const OvFilterValues&) {};

// Every sample of the tile set to v.
void setTile(const PlaneSet& planes, float v)
{
    // Fills only the region of interest, through roiWidth and roiHeight.
    for (GIMG<float>* plane : planes)
        for (int32_t y = 0; y < plane->roiHeight; ++y)
            for (int32_t x = 0; x < plane->roiWidth; ++x)
                plane->row(y)[x] = v;
}

// A pipeline whose output depends on the whole tile: each plane becomes its tile's mean plus a
// tenth of the sample, so seams differ from tile to tile.
const TilePipeline kTileMean = [](const PlaneSet& planes, const OvFilterValues&) {
    for (GIMG<float>* plane : planes) {
        // The sum is kept in double so that a large tile's total does not lose precision before
        // the mean is taken.
        double sum = 0;
        for (int32_t y = 0; y < plane->roiHeight; ++y)
            for (int32_t x = 0; x < plane->roiWidth; ++x)
                sum += plane->row(y)[x];
        const float mean = static_cast<float>(sum / (double(plane->roiWidth) * plane->roiHeight));
        for (int32_t y = 0; y < plane->roiHeight; ++y)
            for (int32_t x = 0; x < plane->roiWidth; ++x)
                plane->row(y)[x] = mean * 0.9f + plane->row(y)[x] * 0.1f;
    }
};

// Same type and size as the source, with every byte set to kUntouched.
HostImage untouchedLike(const HostImage& src) { return HostImage(src.type, src.width, src.height, 3, kUntouched); }

// Whether rows [from, to) of the destination (padding included) still hold the fill byte.
bool rowsUntouched(const HostImage& image, int32_t from, int32_t to)
{
    // Walks whole rows by rowBytes, padding included, so a stray write into the padding also
    // counts.
    for (size_t i = static_cast<size_t>(from) * image.rowBytes; i < static_cast<size_t>(to) * image.rowBytes; ++i)
        if (image.bytes[i] != kUntouched)
            return false;
    return true;
}

// Whether rows [from, to) of two images hold the same pixels.
bool rowsEqual(const HostImage& a, const HostImage& b, int32_t from, int32_t to)
{
    // Compares only the pixel bytes of a row: width times 3 samples times the sample size, without
    // padding.
    const size_t row = static_cast<size_t>(a.width) * 3 * psBytesPerSample(a.type);
    for (int32_t y = from; y < to; ++y)
        if (std::memcmp(&a.bytes[static_cast<size_t>(y) * a.rowBytes], &b.bytes[static_cast<size_t>(y) * b.rowBytes],
                        row) != 0)
            return false;
    return true;
}

bool paddingUntouched(const HostImage& image)
{
    // Padding is everything from the end of the pixel bytes up to rowBytes in each row.
    const size_t row = static_cast<size_t>(image.width) * 3 * psBytesPerSample(image.type);
    for (int32_t y = 0; y < image.height; ++y)
        for (size_t i = row; i < static_cast<size_t>(image.rowBytes); ++i)
            if (image.bytes[static_cast<size_t>(y) * image.rowBytes + i] != kUntouched)
                return false;
    return true;
}

TEST(TiledFilter, AnIdentityPipelineGivesBackTheSourceByteForByte)
{
    struct Size {
        int32_t width, height;
    } const sizes[] = {{1000, 800}, {2000, 2000}, {5000, 300}, {1, 1}, {17, 3}};
    // The sizes include 1 x 1 and 17 x 3, far smaller than one tile, as well as several-tile
    // layouts.
    for (int32_t type : {PS_RGB8, PS_RGB16})
        for (const Size& size : sizes)
            for (int32_t slots : {1, 3}) {
                HostImage src = positionImage(type, size.width, size.height);
                HostImage dst = untouchedLike(src);
                PSFilterJob job = jobFor(src, dst);
                ASSERT_EQ(filterWith(&job, OvFilterValues{}, kIdentity, slots), OV_RESULT_DONE);
                EXPECT_TRUE(dst.samePixels(src))
                    << "type " << type << ", " << size.width << " x " << size.height << ", slots " << slots;
                // Besides the pixels, the filter must not write the row padding.
                EXPECT_TRUE(paddingUntouched(dst));
            }
}

TEST(TiledFilter, TheOutputDoesNotDependOnTheTilesInFlight)
{
    for (int32_t type : {PS_RGB8, PS_RGB16}) {
        // 3 x 3 tiles at 8 bits, 2 x 2 at 16.
        HostImage src = type == PS_RGB8 ? positionImage(type, 2600, 1400) : positionImage(type, 2000, 2000);
        HostImage first = untouchedLike(src);
        PSFilterJob job = jobFor(src, first);
        // The single-worker run is the reference; every queue shape must reproduce it byte for
        // byte, which holds only if seams are blended in a fixed tile order and not in the order
        // tiles finish.
        ASSERT_EQ(filterWith(&job, OvFilterValues{}, kTileMean, 1), OV_RESULT_DONE);
        EXPECT_FALSE(first.samePixels(src));
        for (const TileQueueSize queue : kQueues) {
            HostImage again = untouchedLike(src);
            job = jobFor(src, again);
            ASSERT_EQ(filterWith(&job, OvFilterValues{}, kTileMean, queue), OV_RESULT_DONE);
            EXPECT_TRUE(again.samePixels(first)) << "type " << type << ", " << shapeOf(queue);
        }
    }
}

// A pipeline that paints tile i with values[i].
TilePipeline paintTiles(std::vector<float> values)
{
    // The index is shared by all copies of the pipeline, so tiles are painted in the order they
    // are filtered; with one worker that is raster order.
    auto next = std::make_shared<size_t>(0);
    return [values, next](const PlaneSet& planes, const OvFilterValues&) { setTile(planes, values[(*next)++]); };
}

TEST(TiledFilter, SeamsRiseTowardsTheNewerTile)
{
    // The 0.49 keeps value x 256 just below the half, so write-back gives exactly 40 and 200, with
    // no tie.
    const float older = (40 + 0.49f) / 256, newer = (200 + 0.49f) / 256;
    // Across: tiles at x = 0 and 320, 1680 wide. Down: tiles at y = 0 and 320, 1680 high.
    for (bool across : {true, false}) {
        HostImage src(PS_RGB8, across ? 2000 : 64, across ? 64 : 2000);
        HostImage dst = untouchedLike(src);
        PSFilterJob job = jobFor(src, dst);
        ASSERT_EQ(filterWith(&job, OvFilterValues{}, paintTiles({older, newer}), 1), OV_RESULT_DONE);
        auto at = [&](int32_t i) { return across ? dst.sample(i, 10, 1) : dst.sample(10, i, 1); };
        // Before 320 only the older tile covers the axis, and from 1680, where the older tile
        // ends, only the newer one.
        for (int32_t i = 0; i < 320; ++i)
            ASSERT_EQ(at(i), 40u) << i;
        for (int32_t i = 1680; i < 2000; ++i)
            ASSERT_EQ(at(i), 200u) << i;
        // The ramp starts at exactly 0 and ends at exactly 1, so the seam's first and last samples
        // keep the older and the newer value.
        EXPECT_EQ(at(320), 40u);
        EXPECT_EQ(at(1679), 200u);
        // Half way along the 1360-sample seam the blend is near the mean of 40 and 200.
        EXPECT_NEAR(static_cast<double>(at(1000)), 120.0, 2.0);
        for (int32_t i = 321; i < 1680; ++i)
            ASSERT_LE(at(i - 1), at(i)) << (across ? "column " : "row ") << i;
    }
}

// The blended samples of both seams, exactly: across, s (1 - r) + r p with s the older tile's
// stored sample and p the newer tile's plane value times S; down, q (1 - r) + s r with q the
// destination's sample and s the strip's; both rounded to nearest with ties to even.
TEST(TiledFilter, SeamsBlendWithTheRampExactly)
{
    // The overlap is 1680 - 320 = 1360 samples, so this is the ramp the filter itself must use.
    const std::vector<float> ramp = blendRamp(1360, kSeamWindowAlpha);
    for (int32_t type : {PS_RGB8, PS_RGB16}) {
        const float scale = type == PS_RGB8 ? 256.0f : 32768.0f;
        const float older = (40 + 0.49f) / scale, newer = (200 + 0.49f) / scale;
        for (bool across : {true, false}) {
            HostImage src(type, across ? 2000 : 64, across ? 64 : 2000);
            HostImage dst = untouchedLike(src);
            PSFilterJob job = jobFor(src, dst);
            ASSERT_EQ(filterWith(&job, OvFilterValues{}, paintTiles({older, newer}), 1), OV_RESULT_DONE);
            for (int32_t j = 0; j < 1360; ++j) {
                const float r = ramp[static_cast<size_t>(j)];
                const float blended =
                    across ? 40.0f * (1.0f - r) + r * (newer * scale) : 40.0f * (1.0f - r) + 200.0f * r;
                // The expected sample is computed in float and rounded with nearbyint, which under
                // the default rounding mode rounds ties to even, the same as the filter.
                const auto expected = static_cast<uint32_t>(std::nearbyint(blended));
                const uint32_t got = across ? dst.sample(320 + j, 10, 0) : dst.sample(10, 320 + j, 0);
                ASSERT_EQ(got, expected) << (across ? "column " : "row ") << 320 + j << ", type " << type;
            }
        }
    }
}

TEST(TiledFilter, WriteBackRoundsAndSaturates)
{
    // 8 bits scale by 256 and clamp to 255; 16 bits scale by 32768 and clamp to 32768. For example
    // 0.998 gives 255.49, clamped to 255, and 32702.46, rounded to 32702. NaN and negative values
    // give 0.
    struct Case {
        float value;
        uint32_t eight, sixteen;
    } const cases[] = {
        {1.5f, 255, 32768},
        {1.2f, 255, 32768},
        {-0.1f, 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {-std::numeric_limits<float>::infinity(), 0, 0},
        {0.998f, 255, 32702},
        {(7 + 0.5f) / 256, 8, 960},  // 7.5 goes to the even 8
        {(6 + 0.5f) / 256, 6, 832},  // 6.5 goes to the even 6
    };
    for (int32_t type : {PS_RGB8, PS_RGB16})
        for (const Case& c : cases)
            for (int32_t width : {100, 2000}) {  // one tile, and two with a blended seam
                HostImage src(type, width, 50);
                HostImage dst = untouchedLike(src);
                PSFilterJob job = jobFor(src, dst);
                const TilePipeline constant = [&](const PlaneSet& planes, const OvFilterValues&) {
                    setTile(planes, c.value);
                };
                ASSERT_EQ(filterWith(&job, OvFilterValues{}, constant, 1), OV_RESULT_DONE);
                const uint32_t expected = type == PS_RGB8 ? c.eight : c.sixteen;
                // Checks the first, middle and last column of the last row in the third plane.
                for (int32_t x : {0, width / 2, width - 1})
                    EXPECT_EQ(dst.sample(x, 49, 2), expected) << c.value << " at type " << type << ", x " << x;
            }
}

// ---- Values, progress and cancel ----

TEST(TiledFilter, EveryTileGetsTheValuesOfTheDecimation)
{
    OvFilterValues values;
    values.smoothArea = 90000.0f;
    values.smallEdgeLength = 30.0f;
    values.edgeFlags = 2;
    std::vector<OvFilterValues> seen;
    std::mutex lock;
    const TilePipeline record = [&](const PlaneSet&, const OvFilterValues& v) {
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back(v);
    };
    HostImage src(PS_RGB8, 2000, 300);
    HostImage dst = untouchedLike(src);
    // Decimation 3, so each tile must see areas divided by 9, lengths divided by 3 and edge flags
    // 2 turned into 3, as tileFilterValues does.
    PSFilterJob job = jobFor(src, dst, 3);
    // 2000 x 300 is planned as two tiles, so exactly two records are expected; the mutex is there
    // because two workers may call the pipeline at once.
    ASSERT_EQ(filterWith(&job, values, record, 2), OV_RESULT_DONE);
    ASSERT_EQ(seen.size(), 2u);
    for (const OvFilterValues& v : seen) {
        EXPECT_EQ(v.smoothArea, 10000.0f);
        EXPECT_EQ(v.smallEdgeLength, 10.0f);
        EXPECT_EQ(v.edgeFlags, 3);
    }
}

// Records every progress call; cancelAt chooses which call asks to stop.
struct ProgressLog {
    std::vector<std::pair<int32_t, int32_t>> calls;
    int32_t cancelAt = 0;  // 1-based call that returns 0; 0: never
};

int32_t logProgress(int32_t done, int32_t total, void* user)
{
    auto* log = static_cast<ProgressLog*>(user);
    log->calls.emplace_back(done, total);
    // A return of 0 asks the filter to cancel; every other call returns 1.
    return static_cast<int32_t>(log->calls.size()) == log->cancelAt ? 0 : 1;
}

// 2600 x 1400: largest tile 1280 x 689, three tiles across and three rows of tiles.
struct ThreeByThree {
    // Plans the tiles the same way the filter does, so the test can tell which destination rows a
    // finished row of tiles covers.
    HostImage src = positionImage(PS_RGB8, 2600, 1400);
    AxisTiles across = planTiles(2600, largestTile(2600, 1400).width, 0.4f);
    AxisTiles down = planTiles(1400, largestTile(2600, 1400).height, 0.4f);

    // The destination rows that hold complete rows of tiles once `tiles` tiles are written.
    int32_t rowsWrittenAfter(int32_t tiles) const
    {
        const int32_t rowsOfTiles = tiles / across.count;
        // Only complete rows of tiles are in the destination. With 3 tiles across, 5 written tiles
        // make one complete row, which covers down.length rows; 9 tiles give 2 x step + length,
        // capped at the image height; fewer than 3 tiles give 0.
        return rowsOfTiles == 0 ? 0 : std::min((rowsOfTiles - 1) * down.step + down.length, src.height);
    }
    // The raster index of the tile whose top-left sample the planes hold.
    int32_t indexOf(const PlaneSet& planes) const
    {
        const auto sample = [&](size_t k) {
            // Undoes the (s + 0.49) / 256 form of an 8-bit sample s; plane 0 holds x mod 256 and
            // plane 1 holds y mod 256 of the tile's top-left sample.
            return static_cast<int32_t>(std::lround(planes[k]->row(0)[0] * 256 - 0.49f));
        };
        for (int32_t row = 0; row < down.count; ++row)
            for (int32_t col = 0; col < across.count; ++col) {
                // The last tile of each axis is placed flush with the image end, as the plan
                // places it.
                const int32_t x = std::min(col * across.step, src.width - across.length);
                const int32_t y = std::min(row * down.step, src.height - down.length);
                if (sample(0) == (x & 255) && sample(1) == (y & 255))
                    return row * across.count + col;
            }
        // -1 when no planned tile starts at the sample's position.
        return -1;
    }
};

// What the progress callback saw: its calls, the thread it ran on, and at each call how many
// tiles had been filtered and whether the complete rows of tiles were already in the destination.
struct ProgressWatch {
    // When image is null the check that complete rows are already in the destination is skipped.
    const ThreeByThree* image = nullptr;
    const HostImage* dst = nullptr;
    std::thread::id caller = std::this_thread::get_id();
    // Atomic because pipelines on worker threads count up while the progress callback reads on the
    // calling thread.
    std::atomic<int> filtered{0};
    std::vector<std::pair<int32_t, int32_t>> calls;
    std::vector<int> filteredAt;
    bool onCaller = true;
    bool rowsInPlace = true;
};

int32_t watchProgress(int32_t done, int32_t total, void* user)
{
    auto* watch = static_cast<ProgressWatch*>(user);
    watch->calls.emplace_back(done, total);
    watch->filteredAt.push_back(watch->filtered.load());
    // Once a single call comes on another thread, onCaller stays false.
    watch->onCaller = watch->onCaller && std::this_thread::get_id() == watch->caller;
    if (watch->image != nullptr) {
        // The first call comes before any tile is written, so the calls made before this one equal
        // the tiles written.
        const auto written = static_cast<int32_t>(watch->calls.size()) - 1;  // tiles written before this call
        watch->rowsInPlace =
            watch->rowsInPlace && rowsEqual(*watch->dst, watch->image->src, 0, watch->image->rowsWrittenAfter(written));
    }
    return 1;
}

TEST(TiledFilter, ProgressComesOnTheCallingThreadBeforeTheFirstTileAndAfterEachTileWritten)
{
    // 2240 x 4500: largest tile 640 x 1280, six tiles each way, 36 planned and visited.
    for (const TileQueueSize queue : kQueues) {
        HostImage src(PS_RGB8, 2240, 4500);
        HostImage dst = untouchedLike(src);
        PSFilterJob job = jobFor(src, dst);
        ProgressWatch watch;
        job.progress = watchProgress;
        job.user = &watch;
        const TilePipeline count = [&](const PlaneSet&, const OvFilterValues&) { ++watch.filtered; };
        ASSERT_EQ(filterWith(&job, OvFilterValues{}, count, queue), OV_RESULT_DONE) << shapeOf(queue);
        ASSERT_EQ(watch.calls.size(), 36u) << shapeOf(queue);
        EXPECT_EQ(watch.filtered.load(), 36);
        for (size_t k = 0; k < watch.calls.size(); ++k) {
            // Call k + 1 reports 277 x (k + 1) of 10000, so the 36th call reports 9972 and not
            // 10000.
            EXPECT_EQ(watch.calls[k], std::make_pair(static_cast<int32_t>(277 * (k + 1)), 10000)) << shapeOf(queue);
            // By call k + 1 at least k tiles must have been filtered, since k of them have been
            // written already.
            EXPECT_GE(watch.filteredAt[k], static_cast<int>(k)) << "call " << k + 1 << ", " << shapeOf(queue);
        }
        EXPECT_EQ(watch.filteredAt[0], 0) << "no tile before the first call, " << shapeOf(queue);
        EXPECT_TRUE(watch.onCaller) << shapeOf(queue);
    }

    // The rows of tiles are in the destination by the call that follows their last tile.
    for (const TileQueueSize queue : kQueues) {
        ThreeByThree image;
        HostImage dst = untouchedLike(image.src);
        PSFilterJob job = jobFor(image.src, dst);
        ProgressWatch watch;
        watch.image = &image;
        watch.dst = &dst;
        job.progress = watchProgress;
        job.user = &watch;
        ASSERT_EQ(filterWith(&job, OvFilterValues{}, kIdentity, queue), OV_RESULT_DONE);
        EXPECT_EQ(watch.calls.size(), 9u);
        EXPECT_TRUE(watch.rowsInPlace) << shapeOf(queue);
        EXPECT_TRUE(watch.onCaller) << shapeOf(queue);
    }

    // One tile: one call, (10000, 10000), before the tile is filtered.
    HostImage one(PS_RGB16, 1000, 800);
    HostImage oneDst = untouchedLike(one);
    PSFilterJob job = jobFor(one, oneDst);
    ProgressWatch single;
    job.progress = watchProgress;
    job.user = &single;
    ASSERT_EQ(filterWith(&job, OvFilterValues{}, kIdentity, 4), OV_RESULT_DONE);
    EXPECT_EQ(single.calls, (std::vector<std::pair<int32_t, int32_t>>{{10000, 10000}}));
    EXPECT_TRUE(oneDst.samePixels(one));
}

TEST(TiledFilter, ACancelLeavesOnlyTheFinishedRowsOfTiles)
{
    // A cancel at call k (after k - 1 tiles were written) takes no further tile; the tiles in
    // flight are finished but never written.
    ThreeByThree image;
    ASSERT_EQ(image.across.count, 3);
    ASSERT_EQ(image.down.count, 3);
    for (const TileQueueSize queue : kQueues)
        for (int32_t cancelAt : {1, 2, 3, 4, 5, 6, 7, 9}) {
            HostImage dst = untouchedLike(image.src);
            PSFilterJob job = jobFor(image.src, dst);
            ProgressLog log;
            log.cancelAt = cancelAt;
            job.progress = logProgress;
            job.user = &log;
            std::atomic<int> tiles{0};
            const TilePipeline slow = [&](const PlaneSet&, const OvFilterValues&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));  // keeps tiles in flight
                ++tiles;
            };
            const std::string what = "cancel at " + std::to_string(cancelAt) + ", " + shapeOf(queue);
            ASSERT_EQ(filterWith(&job, OvFilterValues{}, slow, queue), OV_RESULT_CANCELLED) << what;
            // The cancelling call is the last: no progress call follows it.
            EXPECT_EQ(static_cast<int32_t>(log.calls.size()), cancelAt) << what;
            if (cancelAt == 1) {
                // A cancel on the first call, which comes before any tile, must leave every tile
                // unfiltered.
                EXPECT_EQ(tiles.load(), 0) << what;
            }
            EXPECT_GE(tiles.load(), cancelAt - 1) << what;
            // Beyond the tiles already written, at most one queue's worth of slots can have been
            // in flight when the cancel came.
            EXPECT_LE(tiles.load(), cancelAt - 1 + std::max(queue.slots, 1)) << what;
            // For example a cancel at call 5 follows 4 written tiles: one complete row of tiles is
            // in the destination, and the fourth tile, alone in its row, is not.
            const int32_t written = image.rowsWrittenAfter(cancelAt - 1);
            EXPECT_TRUE(rowsEqual(dst, image.src, 0, written)) << what;
            EXPECT_TRUE(rowsUntouched(dst, written, dst.height)) << what;
        }
}

// ---- Failures ----

struct Callbacks {
    // Each block handed out together with its size; freed lists the pointers given back, in order.
    std::vector<std::pair<uint8_t*, int32_t>> given;
    std::vector<void*> freed;
    int progressCalls = 0;
    bool refuse = false;
    bool overwriteGuard = false;
};

void* callbackAlloc(int32_t size, void* user)
{
    auto* c = static_cast<Callbacks*>(user);
    if (c->refuse)
        return nullptr;
    // Blocks come from new[], so callbackFree must release them with delete[].
    auto* block = new uint8_t[static_cast<size_t>(size)];
    c->given.emplace_back(block, size);
    return block;
}

void callbackFree(void* block, void* user)
{
    static_cast<Callbacks*>(user)->freed.push_back(block);
    delete[] static_cast<uint8_t*>(block);
}

int32_t callbackProgress(int32_t, int32_t, void* user)
{
    auto* c = static_cast<Callbacks*>(user);
    ++c->progressCalls;
    if (c->overwriteGuard && !c->given.empty())
        c->given.back().first[c->given.back().second - 1] = 0;  // the guard: the block's last byte
    return 1;
}

struct CallbackJob {
    HostImage src;
    HostImage dst;
    Callbacks callbacks;
    PSFilterJob job;

    // The members are built in their declared order, and job takes src and dst and points at
    // callbacks, so a CallbackJob must not be copied or moved.
    CallbackJob(int32_t type, int32_t width, int32_t height)
        : src(positionImage(type, width, height)), dst(untouchedLike(src)), job(jobFor(src, dst))
    {
        job.alloc = callbackAlloc;
        job.free = callbackFree;
        job.progress = callbackProgress;
        job.user = &callbacks;
    }
};

TEST(TiledFilter, TheStripComesFromTheCallerAndGoesBackOnce)
{
    CallbackJob run(PS_RGB16, 2000, 300);
    // With two workers the filter still asks for exactly one block and gives that same pointer
    // back once.
    ASSERT_EQ(filterWith(&run.job, OvFilterValues{}, kIdentity, 2), OV_RESULT_DONE);
    ASSERT_EQ(run.callbacks.given.size(), 1u);
    EXPECT_EQ(run.callbacks.freed, std::vector<void*>{run.callbacks.given[0].first});
    EXPECT_TRUE(run.dst.samePixels(run.src));
}

TEST(TiledFilter, AnAllocatorThatGivesNothingIsNeverAskedToFree)
{
    CallbackJob run(PS_RGB8, 2000, 300);
    run.callbacks.refuse = true;
    // Even with no block from the caller the run finishes with DONE and the same pixels, and free
    // is never called.
    ASSERT_EQ(filterWith(&run.job, OvFilterValues{}, kIdentity, 1), OV_RESULT_DONE);
    EXPECT_TRUE(run.callbacks.freed.empty());
    EXPECT_TRUE(run.dst.samePixels(run.src));
}

TEST(TiledFilter, AnOverwrittenGuardByteGivesMinus896AndKeepsTheBlock)
{
    for (bool alsoFailing : {false, true}) {
        CallbackJob run(PS_RGB8, 2000, 300);
        run.callbacks.overwriteGuard = true;
        const TilePipeline pipeline = [&](const PlaneSet&, const OvFilterValues&) {
            if (alsoFailing)
                throw EngineError{kAreaFilterFailed};
        };
        // The guard byte is overwritten on the first progress call; that result outranks the
        // pipeline's own failure, and the block is not given back.
        EXPECT_EQ(filterWith(&run.job, OvFilterValues{}, pipeline, 1), OV_RESULT_GUARD_OVERWRITTEN);
        EXPECT_TRUE(run.callbacks.freed.empty());
        ASSERT_EQ(run.callbacks.given.size(), 1u);
        // The block the filter kept is freed here, so the test does not leak it.
        delete[] run.callbacks.given[0].first;  // the caller's block, kept by the engine
    }
}

TEST(TiledFilter, FailuresBecomeResultsAndReleaseEverything)
{
    struct Case {
        const char* what;
        TilePipeline pipeline;
        int32_t result;
    } const cases[] = {
        {"code 109 in plane 2 of a parallel loop",
         [](const PlaneSet&, const OvFilterValues&) {
             // The failure comes from inside parallelFor, so it must travel out of the parallel
             // loop and out of the tile's worker.
             parallelFor(kPlaneCount, [](int plane) {
                 if (plane == 2)
                     throw EngineError{kAreaFilterFailed};
             });
         },
         OV_RESULT_AREA_FILTER_FAILED},
        {"codes 108 and 109 in planes 1 and 2: the lower plane's",
         [](const PlaneSet&, const OvFilterValues&) {
             // When two planes throw, the lower plane's code decides, whatever order the threads
             // ran in.
             parallelFor(kPlaneCount, [](int plane) {
                 if (plane == 2)
                     throw EngineError{kAreaFilterFailed};
                 if (plane == 1)
                     throw EngineError{kNoWorkBuffer};
             });
         },
         OV_RESULT_NO_WORK_BUFFER},
        {"out of memory", [](const PlaneSet&, const OvFilterValues&) { throw std::bad_alloc(); }, OV_RESULT_FAILURE},
        {"anything else", [](const PlaneSet&, const OvFilterValues&) { throw 42; }, OV_RESULT_FAILURE},
    };
    for (const Case& c : cases)
        for (int32_t slots : {1, 4}) {
            CallbackJob run(PS_RGB8, 5000, 300);
            // std::bad_alloc and any other exception that is not an EngineError both give
            // OV_RESULT_FAILURE; with 1 and with 4 slots the block is still given back exactly
            // once.
            EXPECT_EQ(filterWith(&run.job, OvFilterValues{}, c.pipeline, slots), c.result) << c.what;
            ASSERT_EQ(run.callbacks.given.size(), 1u);
            EXPECT_EQ(run.callbacks.freed, std::vector<void*>{run.callbacks.given[0].first}) << c.what;
        }
}

TEST(TiledFilter, AFailureOnALaterTileKeepsTheTilesBeforeIt)
{
    // The third tile fails; with four in flight the first two are written all the same, as they
    // would be one after the other. Nothing reaches the destination before a row is complete.
    for (int32_t slots : {1, 4}) {
        CallbackJob run(PS_RGB8, 5000, 300);
        std::atomic<int> seen{0};
        const TilePipeline third = [&](const PlaneSet& planes, const OvFilterValues&) {
            ++seen;
            // At 5000 wide the tiles are 1280 long and 745 apart, so the third starts at x = 1490,
            // and plane 0 of its first sample holds 1490 mod 256.
            if (planes[0]->row(0)[0] == (1490 % 256 + 0.49f) / 256)
                throw EngineError{kAreaFilterFailed};
        };
        EXPECT_EQ(filterWith(&run.job, OvFilterValues{}, third, slots), OV_RESULT_AREA_FILTER_FAILED);
        // At 300 high all the tiles form one row, which is never complete, so no byte reaches the
        // destination.
        EXPECT_TRUE(rowsUntouched(run.dst, 0, run.dst.height));
        EXPECT_EQ(run.callbacks.freed.size(), 1u);
    }
}

// Tiles fail while others are in flight, some of them later in raster order but sooner in time:
// the first failing tile in raster order decides the result, the tiles before it are written
// (so the destination holds their complete rows of tiles), nothing after it, and the run ends.
TEST(TiledFilter, TheFirstFailingTileInRasterOrderWinsAmongTilesInFlight)
{
    struct Failure {
        int32_t tile;
        EngineCode code;
        // How long the failing tile sleeps before it throws, so that a later tile can fail first
        // in time.
        int delayMs;  // before the failure
    };
    struct Case {
        const char* what;
        std::vector<Failure> failures;
        int32_t result;
        int32_t written;  // tiles before the first failure
    } const cases[] = {
        {"tile 4 slowly, tile 5 at once",
         {{4, kAreaFilterFailed, 40}, {5, kNoWorkBuffer, 0}},
         OV_RESULT_AREA_FILTER_FAILED,
         4},
        {"tile 3 slowly, tile 7 at once",
         {{3, kNoWorkBuffer, 30}, {7, kAreaFilterFailed, 0}},
         OV_RESULT_NO_WORK_BUFFER,
         3},
        {"the last tile", {{8, kAreaFilterFailed, 0}}, OV_RESULT_AREA_FILTER_FAILED, 8},
        {"the first tile", {{0, kNoWorkBuffer, 10}, {1, kAreaFilterFailed, 0}}, OV_RESULT_NO_WORK_BUFFER, 0},
    };
    ThreeByThree image;
    for (const Case& c : cases)
        for (const TileQueueSize queue : kQueues) {
            HostImage dst = untouchedLike(image.src);
            PSFilterJob job = jobFor(image.src, dst);
            Callbacks callbacks;
            job.alloc = callbackAlloc;
            job.free = callbackFree;
            job.progress = callbackProgress;
            job.user = &callbacks;
            std::atomic<bool> unknownTile{false};
            const TilePipeline failing = [&](const PlaneSet& planes, const OvFilterValues&) {
                // Tiles are known by position and not by call order, since with several workers
                // the calls come in any order.
                const int32_t tile = image.indexOf(planes);
                unknownTile = unknownTile || tile < 0;
                for (const Failure& f : c.failures)
                    if (f.tile == tile) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(f.delayMs));
                        throw EngineError{f.code};
                    }
                // Tiles that do not fail still take a few milliseconds, so several stay in flight.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            };
            const std::string what = std::string(c.what) + ", " + shapeOf(queue);
            EXPECT_EQ(filterWith(&job, OvFilterValues{}, failing, queue), c.result) << what;
            EXPECT_FALSE(unknownTile.load());
            // One progress call before the first tile and one after each tile written, so written
            // + 1 calls in all.
            EXPECT_EQ(callbacks.progressCalls, c.written + 1) << what;
            const int32_t rows = image.rowsWrittenAfter(c.written);
            EXPECT_TRUE(rowsEqual(dst, image.src, 0, rows)) << what;
            // Nothing from the failing tile or any tile after it in raster order reaches the
            // destination.
            EXPECT_TRUE(rowsUntouched(dst, rows, dst.height)) << what;
            ASSERT_EQ(callbacks.given.size(), 1u);
            EXPECT_EQ(callbacks.freed, std::vector<void*>{callbacks.given[0].first}) << what;
        }
}

TEST(TiledFilter, PixelTypesOtherThanOneAndThreeGiveMinus1AfterTheStripCameAndWent)
{
    CallbackJob run(PS_RGB8, 40, 30);
    // The source and destination keep their 8-bit layout, and only the job's pixel type changes.
    run.job.type = PS_XRGB8;
    EXPECT_EQ(filterWith(&run.job, OvFilterValues{}, kIdentity, 4), OV_RESULT_NO_TILE);
    EXPECT_EQ(run.callbacks.given.size(), 1u);
    EXPECT_EQ(run.callbacks.freed.size(), 1u);
    // The strip is asked for and given back, but no progress call comes and the destination stays
    // untouched.
    EXPECT_EQ(run.callbacks.progressCalls, 0);
    EXPECT_TRUE(rowsUntouched(run.dst, 0, run.dst.height));
}

TEST(TiledFilter, AnUnusableJobGivesMinus3AndCallsNothing)
{
    // Each change spoils one field of an otherwise good job; the filter must reject it before it
    // calls the allocator or the progress callback.
    const auto unusable = [](auto change) {
        CallbackJob run(PS_RGB8, 40, 30);
        change(run.job);
        const int32_t result = filterWith(&run.job, OvFilterValues{}, kIdentity, 1);
        EXPECT_TRUE(run.callbacks.given.empty());
        EXPECT_EQ(run.callbacks.progressCalls, 0);
        return result;
    };
    EXPECT_EQ(unusable([](PSFilterJob& j) { j.dec = 0; }), OV_RESULT_BAD_JOB);
    EXPECT_EQ(unusable([](PSFilterJob& j) { j.width = 0; }), OV_RESULT_BAD_JOB);
    EXPECT_EQ(unusable([](PSFilterJob& j) { j.height = 0; }), OV_RESULT_BAD_JOB);
    EXPECT_EQ(unusable([](PSFilterJob& j) { j.dst = nullptr; }), OV_RESULT_BAD_JOB);
    EXPECT_EQ(unusable([](PSFilterJob& j) { j.src = nullptr; }), OV_RESULT_BAD_JOB);
    EXPECT_EQ(unusable([](PSFilterJob& j) { j.srcRowBytes = 0; }), OV_RESULT_BAD_JOB);
    EXPECT_EQ(unusable([](PSFilterJob& j) { j.dstRowBytes = 0; }), OV_RESULT_BAD_JOB);
    EXPECT_EQ(filterWith(nullptr, OvFilterValues{}, kIdentity, 1), OV_RESULT_BAD_JOB);
}

TEST(TiledFilter, SourceAndDestinationThatShareBytesGiveMinus3)
{
    // In place, and the destination starting in the source's last row.
    HostImage image = positionImage(PS_RGB16, 50, 40);
    const HostImage before = image;
    PSFilterJob job = jobFor(image, image);
    EXPECT_EQ(filterWith(&job, OvFilterValues{}, kIdentity, 1), OV_RESULT_BAD_JOB);
    // The destination starts 2 bytes before the end of the last row's pixels, 50 pixels x 6 bytes
    // at 16 bits, so the two share bytes.
    job.dst = image.data() + static_cast<size_t>(39) * image.rowBytes + 50 * 6 - 2;
    EXPECT_EQ(filterWith(&job, OvFilterValues{}, kIdentity, 1), OV_RESULT_BAD_JOB);
    // A rejected job must leave the source as it was.
    EXPECT_EQ(image.bytes, before.bytes);
    // Right behind it is fine.
    std::vector<uint8_t> both(image.bytes.size() * 2);
    std::memcpy(both.data(), image.bytes.data(), image.bytes.size());
    job.src = both.data();
    // The destination starts right after the last pixel byte of the source, so no byte is shared
    // and the job runs to DONE.
    job.dst = both.data() + static_cast<size_t>(39) * image.rowBytes + 50 * 6;
    EXPECT_EQ(filterWith(&job, OvFilterValues{}, kIdentity, 1), OV_RESULT_DONE);
}

}  // namespace
}  // namespace ov
