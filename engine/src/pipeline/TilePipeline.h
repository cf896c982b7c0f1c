#pragma once

#include <functional>

#include "pipeline/FilterValues.h"
#include "pixels/PlaneConversion.h"

namespace ov {

// The per-tile filter as the filter exports call it: works in place on the three float planes
// (R, G, B) of one tile, with the values already scaled to the tile (tileFilterValues).
// Failures are thrown (EngineError codes, std::bad_alloc). The exports take it as an argument
// so that their tiling can be tested with simple pipelines.
using TilePipeline = std::function<void(const PlaneSet& planes, const OvFilterValues& values)>;

}  // namespace ov
