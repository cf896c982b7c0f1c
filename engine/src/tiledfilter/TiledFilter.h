#pragma once

#include <cstdint>
#include <span>

#include "ovibrevinor30.h"
#include "pipeline/FilterValues.h"
#include "pipeline/TilePipeline.h"

namespace ov {

// The tiled filter: validates the job (-3, also when source and destination share bytes), then cuts the image into overlapping tiles, reports
// progress before every tile (cancel: 0), runs `pipeline` on each tile with the values scaled
// to the job's decimation (tileFilterValues) and blends the tiles into the destination. Returns 1, 0, -1, -3, an
// internal code - 1000, or -1000; never throws. The tile manager is released explicitly on every
// path; an overwritten guard byte gives -896 even when another failure was ending the call.
//
// There is one pipeline for each tile in flight: up to pipelines.size() tiles are filtered at
// once, pipeline i on the i-th tile of a batch (each tile then on one thread), with the progress
// calls made before the batch is dispatched and the tiles written back strictly in order on the
// calling thread; a batch of one tile runs with the stages' own parallel loops. The output is
// the same for every number of pipelines and threads. The callbacks are only called on the
// calling thread, outside every parallel region. Needs at least one pipeline.
int32_t filterTiled(const PSFilterJob* job, const OvFilterValues& values, std::span<const TilePipeline> pipelines);

// The tiles in flight for a call: the number of OpenMP threads.
int32_t defaultTileSlots() noexcept;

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
