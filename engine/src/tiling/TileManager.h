#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ovibrevinor30.h"
#include "pixels/PlaneConversion.h"
#include "tiling/BlendRamp.h"
#include "tiling/GuardedBuffer.h"

namespace ov {

// Top-left pixel of a tile.
struct TilePosition {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const TilePosition&, const TilePosition&) = default;
};

// The output strip's size in bytes for an image `width` pixels wide and tiles `tileHeight`
// rows high: tileHeight + 1 rows of (bytes per sample x width x 3) rounded down to 8, plus 8.
// In 64 bits: a wide 16-bit image needs more than 2 GiB.
int64_t stripSize(int32_t type, int32_t width, int32_t tileHeight) noexcept;

// Cuts the source image into overlapping tiles, fetches them into three float planes (R, G, B)
// and blends the processed tiles back: across into an output strip one row of tiles high and
// the full image width, and down from the strip into the destination when a row of tiles is
// complete. The destination therefore only ever holds complete rows of tiles.
//
// Tiles are visited left to right, rows of tiles top to bottom; the last tile of a row and the
// last row are pulled back flush with the image's right and bottom edges. Seams are blended
// with blendRamp, the newer tile's weight rising across the overlap; both seams round to
// nearest with ties to even, so a pixel that the pipeline leaves unchanged comes back as it was.
//
// Used on the caller's thread only; the blending loops run over rows on the worker threads, or
// on the calling thread alone after setSerialWriteBack(true).
// Source and destination must be different buffers: the next row of tiles is read after the
// previous one was written.
class TileManager {
public:
    TileManager() = default;
    TileManager(const TileManager&) = delete;
    TileManager& operator=(const TileManager&) = delete;

    // Plans both axes, makes the three planes and the strip, and puts the cursor before the
    // first tile; releases an earlier set-up first. Returns true when ready. The job's pixel
    // type, buffers, row byte counts, size and the callbacks alloc, free and user are used.
    // Throws std::bad_alloc when a plane or the strip cannot be had.
    bool setupTiles(const PSFilterJob& job, int32_t largestTileWidth, int32_t largestTileHeight, float overlap);

    // The next tile fetched into the planes, or null when all tiles are done or the fetch
    // fails (pixel types other than 1 and 3).
    const PlaneSet* nextTile();

    // Blends the current tile's processed planes into the strip and, when the tile ends its row
    // of tiles, the strip into the destination. The planes are changed (scaled and blended).
    void writeTile();

    // Gives back the strip (checking its guard byte first) and the planes. Raises code 104
    // when the guard byte was overwritten; the planes are released all the same and the strip's
    // block is then kept, since it may be corrupt. Call it on every path, also when a failure
    // is ending the run; the destructor only frees quietly.
    void releaseTiles();

    // ---- For runners that keep several tiles in flight ----
    // The positions of the tiles that the next `count` calls of nextTile would give.
    std::vector<TilePosition> upcomingTiles(int32_t count) const;
    // Moves the cursor to the next tile (as nextTile does, without fetching).
    std::optional<TilePosition> moveToNextTile();
    // Fetches the tile at `position` into planes of the tile's size; reads only the source, so
    // any thread may call it. False for pixel types other than 1 and 3.
    bool fetchTile(TilePosition position, const PlaneSet& planes) const;
    // writeTile for the current tile with planes of the caller's.
    void writeTile(const PlaneSet& planes);
    // Whether writeTile's blending loops stay on the calling thread, opening no parallel region
    // (for a writer that runs beside the threads filtering the tiles), instead of running over
    // the worker threads. The output is the same either way.
    void setSerialWriteBack(bool serial) { serialWriteBack_ = serial; }

    int32_t tileWidth() const { return tileWidth_; }
    int32_t tileHeight() const { return tileHeight_; }
    int32_t tilesX() const { return tilesX_; }
    int32_t tilesY() const { return tilesY_; }
    TilePosition position() const { return cursor_.position; }
    const PlaneSet& planes() const { return planeSet_; }
    const GuardedBuffer* strip() const { return strip_.get(); }

private:
    struct Cursor {
        TilePosition position;
        int32_t doneRight = 0;   // right edge of what the row's previous tile wrote to the strip
        int32_t doneBottom = 0;  // bottom edge of the rows already in the destination
        bool started = false;    // the first tile has been given
    };

    bool advance(Cursor& cursor) const;
    void blendAcross(const PlaneSet& planes, int32_t columns, int32_t rows) const;
    void blendDown(int32_t rows) const;
    template <class Body>
    void forRows(int32_t count, Body&& body) const noexcept;
    void releasePlanes() noexcept;

    int32_t type_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    const uint8_t* src_ = nullptr;
    int32_t srcRowBytes_ = 0;
    uint8_t* dst_ = nullptr;
    int32_t dstRowBytes_ = 0;
    int32_t tileWidth_ = 0;
    int32_t tileHeight_ = 0;
    int32_t stepX_ = 0;
    int32_t stepY_ = 0;
    int32_t tilesX_ = 0;
    int32_t tilesY_ = 0;
    Cursor cursor_;
    OwnedPlanes planes_;
    PlaneSet planeSet_{};
    std::unique_ptr<GuardedBuffer> strip_;
    int64_t stripRowBytes_ = 0;
    float windowAlpha_ = kSeamWindowAlpha;
    bool serialWriteBack_ = false;
};

}  // namespace ov
