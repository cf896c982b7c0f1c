/*
 * Runs the in-place single-pass export. filterSinglePass checks the call and then runs
 * runSinglePassFilter under the export boundary. That function reports progress, rejects types
 * that cannot be loaded and derives the overlap and tile values. It then uses one pass for images
 * under 1920 on both sides and overlapping tiles for anything larger. The one-pass path loads the
 * even-sized region as three float planes, runs the pipeline and writes the result back. The tiled
 * path loads each tile with edge replication, runs the pipeline and adds the tile to a
 * TileAccumulator, whose weighted average is written after the last tile.
 */
#include "singlepass/SinglePassFilter.h"

#include <algorithm>
#include <memory>

#include "FilterJob.h"
#include "frame/ExportBoundary.h"
#include "frame/FilterJobValidation.h"
#include "pixels/PixelType.h"
#include "pixels/PlaneConversion.h"
#include "singlepass/TileAccumulator.h"
#include "singlepass/TileLoading.h"
#include "tiling/TilePlan.h"

namespace ov {

namespace {

constexpr int32_t kSinglePassLimit = 1920;  // both sides below it: one pass
constexpr int32_t kLargestTile = 1280;
constexpr int32_t kProgressTotal = 1000;
constexpr int32_t kProgressStart = 100;
constexpr int32_t kProgressLoaded = 300;
constexpr int32_t kProgressFiltered = 900;

// Only these four pixel types are loaded and filtered; runSinglePassFilter turns all others away
// with -2, and they skip the row-length check in isUsableSinglePassCall.
bool loadsPlanes(int32_t type) { return type == PS_RGB8 || type == PS_RGB16 || type == PS_XRGB8 || type == PS_XRGB16; }

// Reports progress; false when the callback cancels.
class Progress {
public:
    explicit Progress(const SinglePassCall& call) : callback_(call.progress), user_(call.user) {}
    // A missing callback never cancels, and any nonzero return from the callback lets the work go
    // on.
    bool report(int32_t done) const { return callback_ == nullptr || callback_(done, kProgressTotal, user_) != 0; }

private:
    ProgressCallback callback_;
    void* user_;
};

PlaneSet setOf(const OwnedPlanes& planes) { return {planes[0].get(), planes[1].get(), planes[2].get()}; }

int32_t filterInOnePass(const SinglePassCall& call, const OvFilterValues& values, const TilePipeline& pipeline,
                        const Progress& progress)
{
    // Clearing the low bit rounds each side down to an even number, e.g. 1023 x 767 becomes 1022 x
    // 766; the odd last column and row are left untouched.
    const int32_t width = call.width & ~1;
    const int32_t height = call.height & ~1;
    const bool anything = width > 0 && height > 0;
    OwnedPlanes planes;
    if (anything)
        psLoadPlanes(call.type, call.pixels, call.rowBytes, 0, 0, width, height, planes);
    // Progress is reported even when the region is empty, so a 1 x 1 image still sends 300 and 900
    // and can still be cancelled.
    if (!progress.report(kProgressLoaded))
        return kSinglePassCancelled;
    if (anything)
        pipeline(setOf(planes), values);
    if (!progress.report(kProgressFiltered))
        return kSinglePassCancelled;
    if (anything)
        planesToPS(setOf(planes), call.type, call.pixels, call.rowBytes);
    return kSinglePassDone;
}

// Start of tile `index` along an axis of `length` pixels: index x step, the last tile flush
// with the far edge, and never before 0 (a single tile may be longer than the axis).
int32_t tileStart(int32_t index, const AxisTiles& tiles, int32_t length)
{
    const int32_t flush = length - tiles.length;
    // Example with length 3000, tile length 1280, step 860 and three tiles: the starts are 0, then
    // min(860, 1720) = 860, and the last tile sits flush at 1720.
    const int64_t start = index == tiles.count - 1 ? flush : std::min<int64_t>(int64_t{index} * tiles.step, flush);
    return static_cast<int32_t>(std::max<int64_t>(start, 0));
}

int32_t filterInTiles(const SinglePassCall& call, const OvFilterValues& values, const TilePipeline& pipeline,
                      const Progress& progress, float overlap)
{
    const AxisTiles across = planTiles(call.width, kLargestTile, overlap);
    const AxisTiles down = planTiles(call.height, kLargestTile, overlap);
    TileAccumulator accumulator(call.width, call.height, across.length, down.length,
                                {call.alloc, call.free, call.user});
    if (!accumulator.allocated())
        return kSinglePassNoAccumulator;

    OwnedPlanes planes;
    for (std::unique_ptr<GIMG<float>>& plane : planes)
        plane = std::make_unique<GIMG<float>>(across.length, down.length);
    const int64_t tileCount = int64_t{across.count} * down.count;
    // Each tile advances progress by an equal share of 900, at least 1: 6 tiles step by 150 and
    // end at 1000, while 2000 tiles step by 1.
    const auto step = static_cast<int32_t>(std::max<int64_t>(1, kProgressFiltered / tileCount));
    int32_t done = kProgressStart;
    for (int32_t row = 0; row < down.count; ++row) {
        const int32_t y = tileStart(row, down, call.height);
        for (int32_t column = 0; column < across.count; ++column) {
            const int32_t x = tileStart(column, across, call.width);
            loadTileWithReplication(call.type, call.pixels, call.rowBytes, call.width, call.height, x, y,
                                    setOf(planes));
            pipeline(setOf(planes), values);
            accumulator.add(setOf(planes), x, y);
            done += step;
            if (!progress.report(done))
                return kSinglePassCancelled;
        }
    }
    // This is written only after the last progress report, so a cancel leaves the caller's pixels
    // untouched.
    accumulator.writeAverage(call.type, call.pixels, call.rowBytes);
    return kSinglePassDone;
}

}  // namespace

bool isUsableSinglePassCall(const SinglePassCall& call) noexcept
{
    const PSFilterJob job = filterJob({call.type, call.width, call.height, call.dec}, {call.pixels, call.rowBytes},
                                      {call.pixels, call.rowBytes});
    if (!isUsableFilterJob(&job))
        return false;
    // The product is taken in 64 bits so that a wide row times the bytes per pixel cannot overflow
    // before the comparison.
    return !loadsPlanes(call.type) ||
           static_cast<int64_t>(call.rowBytes) >= static_cast<int64_t>(call.width) * psBytesPerPixel(call.type);
}

int32_t runSinglePassFilter(const SinglePassCall& call, const OvFilterValues& values, const TilePipeline& pipeline)
{
    const Progress progress(call);
    if (!progress.report(kProgressStart))
        return kSinglePassCancelled;
    if (!loadsPlanes(call.type))
        return kSinglePassUnloadableType;
    const float overlap = tileOverlapFraction(values.edgeSmoothArea);
    const OvFilterValues tileValues = tileFilterValues(values, call.dec);
    if (call.width < kSinglePassLimit && call.height < kSinglePassLimit)
        return filterInOnePass(call, tileValues, pipeline, progress);
    return filterInTiles(call, tileValues, pipeline, progress, overlap);
}

int32_t filterSinglePass(const SinglePassCall& call, const OvFilterValues& values,
                         const TilePipeline& pipeline) noexcept
{
    if (!isUsableSinglePassCall(call))
        return kSinglePassUnusableCall;
    return exportBoundary([&] { return runSinglePassFilter(call, values, pipeline); });
}

}  // namespace ov
