#pragma once

#include <cstdint>
#include <span>

#include "ovibrevinor30.h"
#include "pipeline/FilterValues.h"
#include "pipeline/TilePipeline.h"

namespace ov {

// How a run deals out its tiles: up to `workers` tiles are filtered at once, each by its own
// pipeline on its own thread, and up to `slots` tiles (being filtered, or filtered and waiting
// for their turn to be written) are held at once, each in an output slot of three tile planes.
struct TileQueueSize {
    int32_t workers = 1;
    int32_t slots = 1;
};

// The engine's queue: a worker for each OpenMP thread and two slots more than workers.
TileQueueSize defaultTileQueue() noexcept;

// The tiled filter: validates the job (-3, also when source and destination share bytes), then
// cuts the image into overlapping tiles, runs a pipeline on each tile with the values scaled to
// the job's decimation (tileFilterValues) and blends the tiles into the destination. Returns 1,
// 0 (cancelled), -1, -3, an internal code - 1000, or -1000; never throws. The tile manager is
// released explicitly on every path; an overwritten guard byte gives -896 even when another
// failure was ending the call.
//
// Progress is reported once for each tile, with done = step, 2 step, ...: once before the
// first tile is taken and then once after each tile written but the last. A cancel (progress
// gives 0) takes no further tile and returns 0; the destination then holds the complete rows of
// tiles among the tiles written, nothing of the others. A failure ends the call with the failure
// of the first failing tile in raster order, the tiles before it written, as if the tiles were
// filtered one after the other.
//
// With one worker (queue.workers 1, one pipeline or a single tile) the tiles are filtered one
// after the other on the calling thread with the stages' own parallel loops. Otherwise each
// worker thread takes the next tile when it is free and a slot is free, fetches it into the
// slot's planes and runs pipeline i (worker i's, which keeps its memory for the whole run) on
// it, while the calling thread writes the finished tiles back strictly in raster order, without
// parallel loops of its own, as soon as their turn comes. The output is the same for every
// queue size and number of threads. The callbacks are only called on the calling thread.
// Needs at least one pipeline; workers beyond the pipelines or the tiles stay away.
int32_t filterTiled(const PSFilterJob* job, const OvFilterValues& values, std::span<const TilePipeline> pipelines,
                    TileQueueSize queue);

// ---- The rules of the tiling, one by one ----

// The largest tile: 1280 on the image's longer side, the shorter side following the aspect
// ratio A = height / width, but never below 640.
struct TileSize {
    int32_t width = 0;
    int32_t height = 0;
};
TileSize largestTile(int32_t width, int32_t height) noexcept;

// 10000 / (tilesX x tilesY), integer division.
int32_t progressStep(int32_t tilesX, int32_t tilesY) noexcept;

}  // namespace ov
