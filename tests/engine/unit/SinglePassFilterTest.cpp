/*
 * Tests filterSinglePass, which runs a tile pipeline over a host image in place and returns 1 on
 * success, 0 on cancel and negative codes on refusal or failure. Small images go to the pipeline
 * once over their even region. Larger ones are cut into overlapping tiles whose results are
 * blended in accumulator blocks taken through the host's alloc and free callbacks. positionImage
 * writes each pixel's coordinates into its colour samples. IdentityRecorder reads a tile's origin
 * back from its top-left pixel and checks the replicated borders past the image. CallbackLog
 * records every progress, alloc and free call, and can cancel or refuse on request.
 */
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "HostImage.h"
#include "frame/EngineError.h"
#include "singlepass/AccumulatorBuffer.h"
#include "singlepass/SinglePassFilter.h"
#include "support/SinglePassCallbackLog.h"

namespace ov {
namespace {

using test::HostImage;

using CallbackLog = test::SinglePassCallbackLog;

// Passes the image's buffer, type, row bytes and size with the log's static callbacks and the log
// itself as user pointer, so every progress, alloc and free call of one run lands in that one log.
SinglePassCall callOn(HostImage& image, CallbackLog& log, int32_t dec = 1)
{
    return {image.bytes.data(),   image.type,          image.rowBytes,          image.width, image.height, dec,
            CallbackLog::onAlloc, CallbackLog::onFree, CallbackLog::onProgress, &log};
}

// Every colour sample tells its pixel's position: R = x mod 256, G = y mod 256 and B the high
// bits of both (16-bit samples are the 8-bit ones times 128).
HostImage positionImage(int32_t type, int32_t width, int32_t height)
{
    // A later test expects the X sample of an XRGB16 pixel to read 0xA5A5 after filtering, and
    // that is what this image starts with.
    HostImage image(type, width, height, 0, 0xA5);
    // With the factor 128, the largest 8-bit value 255 becomes 32640, which stays below 32768.
    const uint32_t unit = psBytesPerSample(type) == 2 ? 128 : 1;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            image.setColour(x, y, 0, unit * static_cast<uint32_t>(x & 255));
            image.setColour(x, y, 1, unit * static_cast<uint32_t>(y & 255));
            // B holds x >> 8 in its low four bits and y >> 8 in its high four, so positions decode
            // only while both are below 4096. For example, x = 2000 and y = 1950 give 7 | (7 << 4)
            // = 119.
            image.setColour(x, y, 2, unit * static_cast<uint32_t>((x >> 8) | ((y >> 8) << 4)));
        }
    return image;
}

// The host sample a plane value came from.
uint32_t hostSample(float p, int32_t type)
{
    // Undoes the fetch's (v + 0.49) / 256 form. For example, 8-bit 233 arrives as 233.49 / 256;
    // times 256 minus 0.49 gives 233.0, which rounds to 233. For 16-bit samples the result is
    // divided back down by 128.
    const float scale = psBytesPerSample(type) == 2 ? 32768.0f : 256.0f;
    const auto v = static_cast<uint32_t>(std::lround(p * scale - 0.49f));
    return psBytesPerSample(type) == 2 ? v / 128 : v;
}

// A pipeline that changes nothing and writes down what it was given.
struct IdentityRecorder {
    IdentityRecorder(int32_t type, int32_t imageWidth, int32_t imageHeight)
        : type(type), imageWidth(imageWidth), imageHeight(imageHeight)
    {}

    // Kept so hostSample decodes the planes at the host image's sample depth.
    int32_t type;
    // Tells where the image ends, so the tile's columns and rows past it can be checked as
    // replicas.
    int32_t imageWidth, imageHeight;
    // One entry per pipeline call, in call order, as are origins and values.
    std::vector<std::pair<int32_t, int32_t>> sizes;
    std::vector<std::pair<int32_t, int32_t>> origins;  // read from a position image
    std::vector<OvFilterValues> values;
    // Starts true and is cleared by any pixel outside the image that differs from its clamped
    // inside neighbour. It is never set back.
    bool bordersReplicated = true;

    TilePipeline pipeline()
    {
        // The lambda captures this, so the recorder must outlive every call the filter makes to
        // the pipeline.
        return [this](const PlaneSet& planes, const OvFilterValues& v) {
            const GIMG<float>& r = *planes[0];
            sizes.emplace_back(r.width, r.height);
            values.push_back(v);
            const uint32_t high = hostSample(planes[2]->data[0], type);
            // For example, a tile at x = 320 in RGB8 has R = 64 and low B nibble 1 at its corner:
            // 64 + (1 << 8) = 320.
            const auto x = static_cast<int32_t>(hostSample(r.data[0], type) + ((high & 15) << 8));
            const auto y = static_cast<int32_t>(hostSample(planes[1]->data[0], type) + ((high >> 4) << 8));
            origins.emplace_back(x, y);
            // Past the image, every plane repeats its last column and row inside it.
            const int32_t insideW = std::min(r.width, imageWidth - x);
            // For a 500-row image in a 512-row tile from y = 0, insideH is 500, so rows 500 to 511
            // must equal row 499.
            const int32_t insideH = std::min(r.height, imageHeight - y);
            // Only the first float of each pixel is compared, in every plane.
            for (const GIMG<float>* plane : planes)
                for (int32_t j = 0; j < plane->height; ++j)
                    for (int32_t i = 0; i < plane->width; ++i)
                        if ((i >= insideW || j >= insideH) &&
                            plane->pixel(i, j)[0] !=
                                plane->pixel(std::min(i, insideW - 1), std::min(j, insideH - 1))[0])
                            bordersReplicated = false;
        };
    }
};

// Ignores the filter values and fills every plane of the tile with one value.
TilePipeline constantPipeline(float value)
{
    return [value](const PlaneSet& planes, const OvFilterValues&) {
        for (GIMG<float>* plane : planes)
            for (int32_t y = 0; y < plane->height; ++y)
                std::fill_n(plane->row(y), plane->width, value);
    };
}

// Zero values for tests where the pipeline does not read them.
const OvFilterValues kValues{};

// ---- One pass --------------------------------------------------------------------------------

TEST(SinglePassFilter, SmallImageIsOnePassOverItsEvenRegion)
{
    // The odd height 701 makes the even region 1000 x 700, so row 700 never reaches the pipeline.
    HostImage image = positionImage(PS_RGB8, 1000, 701);
    const std::vector<uint8_t> before = image.bytes;
    CallbackLog log;
    std::vector<std::pair<int32_t, int32_t>> sizes;
    const TilePipeline half = [&](const PlaneSet& planes, const OvFilterValues& v) {
        sizes.emplace_back(planes[0]->width, planes[0]->height);
        constantPipeline(0.5f)(planes, v);
    };
    EXPECT_EQ(filterSinglePass(callOn(image, log), kValues, half), 1);
    // The one-pass path makes exactly these three progress calls.
    EXPECT_EQ(log.progress, (std::vector<int32_t>{100, 300, 900}));
    EXPECT_EQ(sizes, (std::vector<std::pair<int32_t, int32_t>>{{1000, 700}}));
    EXPECT_TRUE(log.allocSizes.empty()) << "no accumulators on the one-pass path";
    for (int32_t y = 0; y < 701; ++y)
        for (int32_t x = 0; x < 1000; ++x)
            for (int k = 0; k < 3; ++k) {
                // Row 700 keeps its original bytes; the offset assumes 3000 row bytes of 3-byte
                // pixels. Inside the region, 0.5 written back is 128.
                const uint32_t expected = y < 700 ? 128 : before[static_cast<size_t>(y) * 3000 + 3 * x + k];
                ASSERT_EQ(image.colour(x, y, k), expected) << x << "," << y;
            }
}

TEST(SinglePassFilter, OddLastColumnKeepsItsValuesAndTinyImagesAreLeftAlone)
{
    // A 7 x 4 XRGB16 image has a 6 x 4 even region, so column 6 is outside it.
    HostImage image = positionImage(PS_XRGB16, 7, 4);
    EXPECT_EQ(
        filterSinglePass({image.bytes.data(), image.type, image.rowBytes, 7, 4, 1, nullptr, nullptr, nullptr, nullptr},
                         kValues, constantPipeline(0.25f)),
        1);
    for (int32_t y = 0; y < 4; ++y) {
        // 0.25 written back as a 16-bit sample is 0.25 * 32768 = 8192.
        EXPECT_EQ(image.colour(5, y, 1), 8192u);
        EXPECT_EQ(image.colour(6, y, 0), 6u * 128) << "the odd last column keeps its values";
        EXPECT_EQ(image.sample(0, y, 0), 0xA5A5u) << "the X sample is never written";
    }

    // An axis of 1 leaves an even region of 0 pixels. The pipeline is not called and nothing is
    // written, yet the result is still 1 with all three progress calls.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 900}, std::pair{900, 1}}) {
        HostImage tiny = positionImage(PS_RGB8, w, h);
        const std::vector<uint8_t> before = tiny.bytes;
        CallbackLog log;
        bool called = false;
        EXPECT_EQ(filterSinglePass(callOn(tiny, log), kValues,
                                   [&](const PlaneSet&, const OvFilterValues&) { called = true; }),
                  1);
        EXPECT_FALSE(called);
        EXPECT_EQ(tiny.bytes, before);
        EXPECT_EQ(log.progress, (std::vector<int32_t>{100, 300, 900}));
    }
}

// ---- Tiles -----------------------------------------------------------------------------------

TEST(SinglePassFilter, LargeImageIsBlendedFromTilesThatGiveItBackUnchanged)
{
    for (int32_t type : {PS_RGB8, PS_RGB16}) {
        HostImage image = positionImage(type, 2000, 2000);
        const std::vector<uint8_t> before = image.bytes;
        CallbackLog log;
        IdentityRecorder recorder(type, 2000, 2000);
        EXPECT_EQ(filterSinglePass(callOn(image, log), kValues, recorder.pipeline()), 1);
        // 100 and then four steps of 225, matching the four tiles.
        EXPECT_EQ(log.progress, (std::vector<int32_t>{100, 325, 550, 775, 1000}));
        // With 1680-wide tiles, 320 + 1680 = 2000, so the second column and row of tiles end
        // exactly at the edge. The tiles are visited row by row.
        EXPECT_EQ(recorder.origins, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {320, 0}, {0, 320}, {320, 320}}));
        EXPECT_EQ(recorder.sizes, (std::vector<std::pair<int32_t, int32_t>>(4, {1680, 1680})));
        // Four blocks, each of one float per pixel of the whole image, all freed again.
        EXPECT_EQ(log.allocSizes, std::vector<int32_t>(4, 2000 * 2000 * 4));
        EXPECT_EQ(log.frees, 4);
        // An identity pipeline must give back every byte, so the blend weights and the sample
        // round trip are exact at both depths.
        EXPECT_TRUE(image.bytes == before) << "type " << type;
    }
}

TEST(SinglePassFilter, ShortAxisBesideALongOneStaysInsideTheImage)
{
    // 500 rows plan as one tile of 512: it starts at row 0 (not -12), its last 12 rows repeat
    // row 499, and only rows 0 ... 499 are read and written (the buffers have exactly the
    // image's size, so AddressSanitizer sees any access past them).
    for (auto [w, h] : {std::pair{3000, 500}, std::pair{500, 3000}})
        for (int32_t type : {PS_RGB8, PS_RGB16, PS_XRGB8}) {
            HostImage image = positionImage(type, w, h);
            const std::vector<uint8_t> before = image.bytes;
            CallbackLog log;
            IdentityRecorder recorder(type, w, h);
            EXPECT_EQ(filterSinglePass(callOn(image, log), kValues, recorder.pipeline()), 1);
            // Three steps of 574, then 572 to the last start, since 1720 + 1280 = 3000 ends the
            // last tile at the image's edge.
            const std::vector<int32_t> starts = {0, 574, 1148, 1720};
            ASSERT_EQ(recorder.origins.size(), 4u);
            for (size_t i = 0; i < 4; ++i) {
                // The long axis carries the starts; the short one always starts at 0.
                const auto expected = w > h ? std::pair{starts[i], 0} : std::pair{0, starts[i]};
                EXPECT_EQ(recorder.origins[i], expected);
                EXPECT_EQ(recorder.sizes[i], w > h ? std::pair(1280, 512) : std::pair(512, 1280));
            }
            EXPECT_TRUE(recorder.bordersReplicated);
            EXPECT_EQ(log.progress, (std::vector<int32_t>{100, 325, 550, 775, 1000}));
            EXPECT_TRUE(image.bytes == before) << w << " x " << h << " type " << type;
        }
}

TEST(SinglePassFilter, TilesAreWeightedByTheirWindows)
{
    // Every tile paints itself in one grey: pixels that one tile covers alone take its grey,
    // pixels in an overlap lie between the greys of the tiles covering them.
    HostImage image = positionImage(PS_RGB8, 2000, 1000);
    CallbackLog log;
    // greys[tile++] assumes the pipeline calls come one after another in plan order, so the left
    // tile paints 0.25 and the right one 0.75.
    int tile = 0;
    const float greys[2] = {0.25f, 0.75f};
    EXPECT_EQ(filterSinglePass(
                  callOn(image, log), kValues,
                  [&](const PlaneSet& planes, const OvFilterValues& v) { constantPipeline(greys[tile++])(planes, v); }),
              1);
    EXPECT_EQ(tile, 2);
    // 0.25 * 256 = 64 where only the left tile covers; 0.75 * 256 = 192 where only the right one
    // does.
    EXPECT_EQ(image.colour(100, 500, 0), 64u);
    EXPECT_EQ(image.colour(1900, 500, 0), 192u);
    EXPECT_EQ(image.colour(1000, 500, 0), 128u) << "the two windows are equal half-way";
    // The tiles at 0 and 320, each 1680 wide, overlap in columns 320 to 1679. Across that overlap
    // the blend must never fall.
    for (int32_t x = 321; x < 1679; ++x)
        ASSERT_LE(image.colour(x, 10, 0), image.colour(x + 1, 10, 0)) << "rises through the overlap";
}

TEST(SinglePassFilter, OutputIsTheSameAtOneAndEightThreads)
{
    // A nonlinear pipeline that depends on x, so any difference in how tiles are split or summed
    // across threads would change the bytes.
    const TilePipeline square = [](const PlaneSet& planes, const OvFilterValues&) {
        for (GIMG<float>* plane : planes)
            for (int32_t y = 0; y < plane->height; ++y)
                for (int32_t x = 0; x < plane->width; ++x)
                    plane->row(y)[x] = plane->row(y)[x] * plane->row(y)[x] + 0.001f * static_cast<float>(x % 7);
    };
    // The thread count is process-wide, so it is saved here and restored after the loop for the
    // tests that follow.
    const int saved = omp_get_max_threads();
    std::vector<std::vector<uint8_t>> results;
    for (int threads : {1, 8}) {
        omp_set_num_threads(threads);
        HostImage image = positionImage(PS_RGB16, 2100, 1950);
        EXPECT_EQ(filterSinglePass({image.bytes.data(), image.type, image.rowBytes, image.width, image.height, 1,
                                    nullptr, nullptr, nullptr, nullptr},
                                   kValues, square),
                  1);
        // Moves the bytes out before the image goes out of scope at the end of the iteration.
        results.push_back(std::move(image.bytes));
    }
    omp_set_num_threads(saved);
    EXPECT_TRUE(results[0] == results[1]);
}

TEST(SinglePassFilter, PipelineGetsTheValuesOfThePreviewScale)
{
    HostImage image = positionImage(PS_RGB8, 20, 20);
    CallbackLog log;
    IdentityRecorder recorder(PS_RGB8, 20, 20);
    OvFilterValues values{};
    values.smoothArea = 90000.0f;
    values.smallEdgeLength = 30.0f;
    values.edgeFlags = 2;
    // With dec 3, the area value is divided by 3 * 3 = 9 (90000 becomes 10000) and the length by 3
    // (30 becomes 10). edgeFlags also changes, from 2 to 3.
    EXPECT_EQ(filterSinglePass(callOn(image, log, 3), values, recorder.pipeline()), 1);
    ASSERT_EQ(recorder.values.size(), 1u);
    EXPECT_EQ(recorder.values[0].smoothArea, 10000.0f);
    EXPECT_EQ(recorder.values[0].smallEdgeLength, 10.0f);
    EXPECT_EQ(recorder.values[0].edgeFlags, 3);
}

// ---- Cancel, refusals and failures -----------------------------------------------------------

TEST(SinglePassFilter, CancelLeavesTheImageAsItWasAndReleasesEverything)
{
    // cancelAt is the zero-based progress call that asks to cancel; pipelineCalls is how many
    // tiles run before that.
    struct Case {
        int32_t width, height;
        int cancelAt;
        size_t pipelineCalls;
    };
    for (const Case& c : {Case{2000, 2000, 0, 0}, Case{2000, 2000, 2, 2}, Case{2000, 2000, 4, 4}, Case{600, 400, 0, 0},
                          Case{600, 400, 1, 0}, Case{600, 400, 2, 1}}) {
        HostImage image = positionImage(PS_RGB8, c.width, c.height);
        const std::vector<uint8_t> before = image.bytes;
        CallbackLog log;
        log.cancelAtCall = c.cancelAt;
        size_t calls = 0;
        const TilePipeline brighten = [&](const PlaneSet& planes, const OvFilterValues& v) {
            ++calls;
            constantPipeline(0.9f)(planes, v);
        };
        EXPECT_EQ(filterSinglePass(callOn(image, log), kValues, brighten), 0);
        // The cancelling progress call is the last one made.
        EXPECT_EQ(log.progress.size(), static_cast<size_t>(c.cancelAt) + 1);
        EXPECT_EQ(calls, c.pipelineCalls);
        EXPECT_TRUE(image.bytes == before);
        if (c.cancelAt == 0) {
            EXPECT_TRUE(log.allocSizes.empty()) << "nothing is allocated before the first progress call";
        }
        // Every block alloc gave is freed, however far the run got.
        EXPECT_EQ(log.frees, static_cast<int>(log.allocSizes.size()));
    }
}

TEST(SinglePassFilter, PixelTypesThatCannotBeLoadedGiveMinusTwo)
{
    // Grey types and invalid type numbers are refused with -2, after exactly one progress call and
    // before any alloc.
    for (int32_t type : std::vector<int32_t>{PS_GRAY8, PS_GRAY16, 0, 2, 4, 9, -1})
        for (auto [w, h] : {std::pair{600, 400}, std::pair{2000, 2000}}) {
            std::vector<uint8_t> pixels(static_cast<size_t>(w) * 2 * static_cast<size_t>(h), 3);
            CallbackLog log;
            bool called = false;
            EXPECT_EQ(filterSinglePass({pixels.data(), type, 2 * w, w, h, 1, CallbackLog::onAlloc, CallbackLog::onFree,
                                        CallbackLog::onProgress, &log},
                                       kValues, [&](const PlaneSet&, const OvFilterValues&) { called = true; }),
                      -2)
                << type;
            EXPECT_EQ(log.progress, std::vector<int32_t>{100});
            EXPECT_TRUE(log.allocSizes.empty());
            EXPECT_FALSE(called);
            EXPECT_EQ(pixels, std::vector<uint8_t>(pixels.size(), 3));
        }
}

TEST(SinglePassFilter, UnusableCallsGiveMinusThreeBeforeAnyCallback)
{
    // Width 8 at four bytes per pixel needs 32 row bytes, so 31 is short. As RGB16 the same rows
    // would need 48.
    HostImage image = positionImage(PS_XRGB8, 8, 6);
    const std::vector<uint8_t> before = image.bytes;
    struct Spoil {
        const char* name;
        void (*apply)(SinglePassCall&);
    };
    const Spoil spoils[] = {
        {"null pixels", [](SinglePassCall& c) { c.pixels = nullptr; }},
        {"row bytes 0", [](SinglePassCall& c) { c.rowBytes = 0; }},
        {"short rows", [](SinglePassCall& c) { c.rowBytes = 31; }},
        {"negative rows", [](SinglePassCall& c) { c.rowBytes = -32; }},
        {"width 0", [](SinglePassCall& c) { c.width = 0; }},
        {"negative height", [](SinglePassCall& c) { c.height = -6; }},
        {"16-bit rows shorter than width pixels", [](SinglePassCall& c) { c.type = PS_RGB16; }},
        {"height 0", [](SinglePassCall& c) { c.height = 0; }},
        {"negative width", [](SinglePassCall& c) { c.width = -8; }},
        {"dec 0", [](SinglePassCall& c) { c.dec = 0; }},
        {"negative dec", [](SinglePassCall& c) { c.dec = -2; }},
    };
    for (const Spoil& spoil : spoils) {
        CallbackLog log;
        SinglePassCall call = callOn(image, log);
        spoil.apply(call);
        EXPECT_EQ(filterSinglePass(call, kValues, constantPipeline(0.0f)), -3) << spoil.name;
        // Each of these calls is refused with -3 before any progress or alloc call.
        EXPECT_TRUE(log.progress.empty() && log.allocSizes.empty()) << spoil.name;
    }
    EXPECT_EQ(image.bytes, before);
}

TEST(SinglePassFilter, AccumulatorsComeFromTheEnginesAllocatorWithoutBothCallbacks)
{
    HostImage image = positionImage(PS_RGB8, 1930, 100);
    const std::vector<uint8_t> before = image.bytes;
    const TilePipeline identity = [](const PlaneSet&, const OvFilterValues&) {};

    CallbackLog nullBlocks;
    nullBlocks.allocGivesNull = true;
    // When alloc gives null, the four accumulators come from the engine and the run still
    // succeeds.
    EXPECT_EQ(filterSinglePass(callOn(image, nullBlocks), kValues, identity), 1);
    EXPECT_EQ(nullBlocks.allocSizes.size(), 4u);
    EXPECT_EQ(nullBlocks.frees, 0) << "free is only for blocks that alloc gave";

    CallbackLog allocOnly;
    SinglePassCall call = callOn(image, allocOnly);
    // Without free, alloc is not even asked.
    call.free = nullptr;
    EXPECT_EQ(filterSinglePass(call, kValues, identity), 1);
    EXPECT_TRUE(allocOnly.allocSizes.empty());
    EXPECT_TRUE(image.bytes == before);
}

TEST(AccumulatorBuffer, BlocksBeyondTheCallbacksSizeComeFromTheEngine)
{
    // 30000 x 20000 floats are 2.4 GB, beyond alloc's 32-bit size: alloc is not asked.
    CallbackLog log;
    {
        // 30000 * 20000 * 4 bytes is about 2.4e9, more than int32_t can hold.
        AccumulatorBuffer big(30000, 20000, {CallbackLog::onAlloc, CallbackLog::onFree, &log});
        EXPECT_FALSE(big.fromCallback());
        AccumulatorBuffer small(100, 10, {CallbackLog::onAlloc, CallbackLog::onFree, &log});
        EXPECT_TRUE(small.fromCallback());
        // 100 floats of 4 bytes give a row step of 400, and 10 rows give the 4000 bytes asked of
        // alloc.
        EXPECT_EQ(small.step(), 400);
    }
    EXPECT_EQ(log.allocSizes, std::vector<int32_t>{4000});
    EXPECT_EQ(log.frees, 1);
}

// One way the pipeline can fail, with the result filterSinglePass must turn it into.
struct PipelineFailure {
    const char* name;
    void (*raise)();
    int32_t result;
};
// Lets gtest print a parameter by its name instead of its bytes.
void PrintTo(const PipelineFailure& f, std::ostream* os) { *os << f.name; }

class SinglePassFailure : public ::testing::TestWithParam<PipelineFailure> {};

TEST_P(SinglePassFailure, BecomesTheResultAndReleasesEveryBuffer)
{
    for (auto [w, h] : {std::pair{600, 400}, std::pair{2000, 1000}}) {
        HostImage image = positionImage(PS_RGB8, w, h);
        const std::vector<uint8_t> before = image.bytes;
        CallbackLog log;
        int calls = 0;
        const TilePipeline failing = [&](const PlaneSet&, const OvFilterValues&) {
            // 600 x 400 fails on the one-pass call. 2000 x 1000 fails on its second tile, while
            // accumulators are allocated and the first tile is already blended.
            if (++calls == (w > 1000 ? 2 : 1))
                GetParam().raise();
        };
        EXPECT_EQ(filterSinglePass(callOn(image, log), kValues, failing), GetParam().result);
        EXPECT_EQ(log.frees, static_cast<int>(log.allocSizes.size()));
        // No block handed out by alloc is still held when the filter returns.
        EXPECT_TRUE(log.live.empty());
        EXPECT_TRUE(image.bytes == before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SinglePassFailure,
    ::testing::Values(PipelineFailure{"AreaFilter109", [] { raiseEngineError(kAreaFilterFailed); }, -891},
                      PipelineFailure{"WorkBuffer108", [] { raiseEngineError(kNoWorkBuffer); }, -892},
                      PipelineFailure{"OutOfMemory", [] { throw std::bad_alloc(); }, -1000},
                      PipelineFailure{"Other", [] { throw std::runtime_error("x"); }, -1000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ov
