#pragma once

#include <cstdint>

#include "ovibrevinor30.h"
#include "pipeline/FilterValues.h"
#include "tiledfilter/TiledFilter.h"

namespace ov {

// ovBrevinorRGB2's body: filterTiled with the engine's per-tile pipeline and the engine's queue
// (defaultTileQueue), one pipeline and its working memory for each worker, all of it released
// before the call returns. Never throws.
int32_t runTiledFilter(const PSFilterJob* job, const OvFilterValues& values) noexcept;

// The same with a queue of the given size.
int32_t runTiledFilter(const PSFilterJob* job, const OvFilterValues& values, TileQueueSize queue) noexcept;

}  // namespace ov
