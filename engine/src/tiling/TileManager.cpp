/*
 * Writes filtered tiles into the host image in two stages: each tile's rows are scaled, rounded
 * and blended across into a strip as wide as the image, and after the rightmost tile of a row of
 * tiles the strip is blended down into the destination. A cursor walks the tiles in raster order,
 * and its doneRight and doneBottom mark how far the strip and the destination already hold pixels,
 * which fixes each blend's overlap. setupTiles comes first, and releaseTiles checks the strip's
 * guard last.
 */
#include "tiling/TileManager.h"

#include <algorithm>
#include <cstring>

#include "frame/EngineError.h"
#include "frame/ParallelRows.h"
#include "pixels/PixelType.h"
#include "primitives/SampleAccess.h"
#include "primitives/SampleRounding.h"
#include "tiling/TilePlan.h"

namespace ov {

namespace {

constexpr int kChannels = 3;

// Host-format sample traits of the two filtered pixel types.
template <class S>
struct SampleFormat;
template <>
struct SampleFormat<uint8_t> {
    // A plane value of 1.0 scales to 256 here, one above kMax, whereas for 16 bits it scales to
    // exactly kMax; roundToRange receives kMax as its bound.
    static constexpr float kScale = 256.0f;
    static constexpr uint8_t kMax = 255;
};
template <>
struct SampleFormat<uint16_t> {
    static constexpr float kScale = 32768.0f;
    static constexpr uint16_t kMax = 32768;  // the host's 16-bit range
};

constexpr int32_t kChunk = 256;  // samples worked on at a time, in cache

// One row of the current tile into its strip row: each plane's samples scaled to the host
// range; the first `overlap` columns blended with what the row's previous tile left there,
// s (1 - r) + r p; rounded and stored as colour sample k.
template <class S>
void tileRowToStrip(const PlaneSet& planes, int32_t row, int32_t columns, int32_t overlap, const float* ramp,
                    uint8_t* stripPixel) noexcept
{
    constexpr ptrdiff_t pixelBytes = kChannels * sizeof(S);
    constexpr float kScale = SampleFormat<S>::kScale;
    float scaled[kChunk];
    int32_t values[kChunk];
    for (int k = 0; k < kChannels; ++k) {
        const float* p = planes[static_cast<size_t>(k)]->row(row);
        uint8_t* out = stripPixel + static_cast<ptrdiff_t>(k) * static_cast<ptrdiff_t>(sizeof(S));
        for (int32_t first = 0; first < columns; first += kChunk) {
            const int32_t n = std::min(kChunk, columns - first);
            uint8_t* chunkOut = out + first * pixelBytes;
            for (int32_t j = 0; j < n; ++j)
                scaled[j] = p[first + j] * kScale;
            // Only the columns still inside the overlap blend: with overlap 300 the first chunk
            // blends all 256, the second (first = 256) blends 44, and any later chunk gets a
            // non-positive bound and blends none.
            for (int32_t j = 0; j < std::min(overlap - first, n); ++j) {
                // The strip still holds the previous tile's rounded sample here, since this
                // chunk's stores come after the blend.
                const float s = static_cast<float>(loadSample<S>(chunkOut + j * pixelBytes));
                const float r = ramp[first + j];
                scaled[j] = s * (1.0f - r) + r * scaled[j];
            }
            roundToRange(scaled, n, SampleFormat<S>::kMax, values);
            for (int32_t j = 0; j < n; ++j)
                storeSample<S>(chunkOut + j * pixelBytes, static_cast<S>(values[j]));
        }
    }
}

// One strip row over the overlap with the previous row of tiles: q (1 - r) + s r, q the
// destination's sample, s the strip's; rounded to nearest with ties to even.
template <class S>
void blendStripRow(const uint8_t* strip, uint8_t* dst, int32_t samples, float r) noexcept
{
    const float keep = 1.0f - r;
    float blended[kChunk];
    int32_t values[kChunk];
    for (int32_t first = 0; first < samples; first += kChunk) {
        const int32_t n = std::min(kChunk, samples - first);
        uint8_t* d = dst + first * static_cast<ptrdiff_t>(sizeof(S));
        const uint8_t* st = strip + first * static_cast<ptrdiff_t>(sizeof(S));
        for (int32_t j = 0; j < n; ++j) {
            const float q = static_cast<float>(loadSample<S>(d + j * sizeof(S)));
            const float s = static_cast<float>(loadSample<S>(st + j * sizeof(S)));
            blended[j] = q * keep + s * r;
        }
        roundToRange(blended, n, SampleFormat<S>::kMax, values);
        for (int32_t j = 0; j < n; ++j)
            storeSample<S>(d + j * sizeof(S), static_cast<S>(values[j]));
    }
}

// A strip row: width x 3 samples, rounded down to 8 bytes, plus 8.
int64_t stripRowSize(int32_t type, int32_t width)
{
    // Example for 8-bit samples and width 5: 15 bytes round down to 8, plus 8 gives 16; the result
    // is always more than the bytes of width x 3 samples.
    return int64_t{psBytesPerSample(type)} * width * kChannels / 8 * 8 + 8;
}

}  // namespace

int64_t stripSize(int32_t type, int32_t width, int32_t tileHeight) noexcept
{
    return (int64_t{tileHeight} + 1) * stripRowSize(type, width);
}

bool TileManager::setupTiles(const PSFilterJob& job, int32_t largestTileWidth, int32_t largestTileHeight, float overlap)
{
    type_ = job.type;
    src_ = job.src;
    srcRowBytes_ = job.srcRowBytes;
    dst_ = job.dst;
    dstRowBytes_ = job.dstRowBytes;
    width_ = job.width;
    height_ = job.height;

    const AxisTiles across = planTiles(width_, largestTileWidth, overlap);
    const AxisTiles down = planTiles(height_, largestTileHeight, overlap);
    tileWidth_ = across.length;
    stepX_ = across.step;
    tilesX_ = across.count;
    tileHeight_ = down.length;
    stepY_ = down.step;
    tilesY_ = down.count;

    // An earlier set-up's strip was checked by its own releaseTiles; here it only goes.
    strip_.reset();
    releasePlanes();

    for (std::unique_ptr<GIMG<float>>& plane : planes_)
        plane = std::make_unique<GIMG<float>>(tileWidth_, tileHeight_);
    planeSet_ = {planes_[0].get(), planes_[1].get(), planes_[2].get()};

    stripRowBytes_ = stripRowSize(type_, width_);
    strip_ = std::make_unique<GuardedBuffer>(stripSize(type_, width_, tileHeight_), job.alloc, job.free, job.user);

    // A fresh cursor is not started, so the next moveToNextTile() or upcomingTiles() begins at the
    // first tile's position.
    cursor_ = Cursor{};
    if (strip_->data() == nullptr) {
        strip_.reset();
        return false;
    }
    return true;
}

bool TileManager::advance(Cursor& cursor) const
{
    TilePosition& p = cursor.position;
    // At the right edge the cursor drops to the next row of tiles, recording where the finished
    // row ended (doneBottom) and clearing doneRight; elsewhere it steps right. Example: width
    // 3000, tile 1280 and step 1000 give x = 0, then 1000, then min(2000, 1720) = 1720, whose tile
    // ends at 3000 and so ends the row.
    if (int64_t{p.x} + tileWidth_ >= width_) {
        if (int64_t{p.y} + tileHeight_ >= height_)
            return false;
        cursor.doneBottom = static_cast<int32_t>(std::min<int64_t>(int64_t{p.y} + tileHeight_, height_));
        cursor.doneRight = 0;
        p.x = 0;
        p.y =
            static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(int64_t{p.y} + stepY_, height_ - tileHeight_), 0));
    } else {
        p.x = static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(int64_t{p.x} + stepX_, width_ - tileWidth_), 0));
    }
    return true;
}

std::optional<TilePosition> TileManager::moveToNextTile()
{
    if (!cursor_.started) {
        cursor_.started = true;
        return cursor_.position;
    }
    if (!advance(cursor_))
        return std::nullopt;
    return cursor_.position;
}

std::vector<TilePosition> TileManager::upcomingTiles(int32_t count) const
{
    std::vector<TilePosition> positions;
    // A copy, so the listing leaves the real cursor where it is; called before any move, it lists
    // every tile in raster order.
    Cursor cursor = cursor_;
    while (static_cast<int32_t>(positions.size()) < count) {
        if (!cursor.started)
            cursor.started = true;
        else if (!advance(cursor))
            break;
        positions.push_back(cursor.position);
    }
    return positions;
}

bool TileManager::fetchTile(TilePosition position, const PlaneSet& planes) const
{
    return psTileToPlanes(type_, src_, srcRowBytes_, width_, height_, position.x, position.y, planes) == 1;
}

const PlaneSet* TileManager::nextTile()
{
    const std::optional<TilePosition> position = moveToNextTile();
    if (!position || !fetchTile(*position, planeSet_))
        return nullptr;
    return &planeSet_;
}

void TileManager::writeTile() { writeTile(planeSet_); }

void TileManager::writeTile(const PlaneSet& planes)
{
    const TilePosition at = cursor_.position;
    const int32_t columns = std::min(tileWidth_, width_ - at.x);
    const int32_t rows = std::min(tileHeight_, height_ - at.y);
    blendAcross(planes, columns, rows);
    // Only after the rightmost tile of a row does the strip hold that row's full width, so only
    // then is it blended into the destination.
    if (int64_t{at.x} + tileWidth_ >= width_)
        blendDown(rows);
    // Remembered so that the next tile in this row knows how many of its columns overlap pixels
    // already in the strip.
    cursor_.doneRight = std::min(at.x + columns, width_);
}

template <class Body>
void TileManager::forRows(int32_t count, Body&& body) const noexcept
{
    // With serialWriteBack_ set, the rows run one after another on the calling thread, with no
    // parallel loop of its own.
    if (serialWriteBack_) {
        for (int32_t y = 0; y < count; ++y)
            body(y);
    } else {
        parallelRows(count, body);
    }
}

void TileManager::blendAcross(const PlaneSet& planes, int32_t columns, int32_t rows) const
{
    const TilePosition at = cursor_.position;
    // The columns this tile shares with what the strip already holds: a tile at x = 1000 after one
    // that ended at 1280 overlaps 280, while the first tile of a row (doneRight 0) overlaps none
    // and is stored unblended.
    const int32_t overlap = std::clamp(cursor_.doneRight - at.x, 0, columns);
    const std::vector<float> ramp = blendRamp(overlap, windowAlpha_);
    const ptrdiff_t pixelBytes = psBytesPerPixel(type_);
    uint8_t* const strip = strip_->data();
    const bool wide = psBytesPerSample(type_) == 2;
    const int64_t stripRowBytes = stripRowBytes_;
    forRows(rows, [&](int32_t i) noexcept {
        uint8_t* stripPixel = strip + i * stripRowBytes + at.x * pixelBytes;
        if (wide)
            tileRowToStrip<uint16_t>(planes, i, columns, overlap, ramp.data(), stripPixel);
        else
            tileRowToStrip<uint8_t>(planes, i, columns, overlap, ramp.data(), stripPixel);
    });
}

void TileManager::blendDown(int32_t rows) const
{
    const int32_t y0 = cursor_.position.y;
    // The rows shared with the previous row of tiles, counted from where that row ended
    // (doneBottom); the rows past them are copied unblended.
    const int32_t overlap = std::clamp(cursor_.doneBottom - y0, 0, rows);
    const std::vector<float> ramp = blendRamp(overlap, windowAlpha_);
    const int32_t samples = width_ * kChannels;
    const size_t rowBytes = static_cast<size_t>(width_) * static_cast<size_t>(psBytesPerPixel(type_));
    const bool wide = psBytesPerSample(type_) == 2;
    const uint8_t* const strip = strip_->data();
    uint8_t* const dst = dst_;
    const int64_t stripRowBytes = stripRowBytes_;
    const int64_t dstRowBytes = dstRowBytes_;
    forRows(rows, [&](int32_t i) noexcept {
        const uint8_t* stripRow = strip + i * stripRowBytes;
        uint8_t* dstRow = dst + (y0 + i) * dstRowBytes;
        if (i >= overlap)
            std::memcpy(dstRow, stripRow, rowBytes);
        else if (wide)
            blendStripRow<uint16_t>(stripRow, dstRow, samples, ramp[static_cast<size_t>(i)]);
        else
            blendStripRow<uint8_t>(stripRow, dstRow, samples, ramp[static_cast<size_t>(i)]);
    });
}

void TileManager::releaseTiles()
{
    // A strip whose guard was overwritten is kept rather than freed; reset() then only drops the
    // wrapper, whose destructor finds no block.
    const bool intact = strip_ == nullptr || strip_->release();
    strip_.reset();
    releasePlanes();
    // The error is raised only after the planes are gone, so they are freed on this path too.
    if (!intact)
        raiseEngineError(kGuardOverwritten);
}

void TileManager::releasePlanes() noexcept
{
    planeSet_ = {};
    for (std::unique_ptr<GIMG<float>>& plane : planes_)
        plane.reset();
}

}  // namespace ov
