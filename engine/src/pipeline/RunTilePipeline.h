#pragma once

#include <cstdint>

#include "pipeline/EdgeFlags.h"
#include "pipeline/FilterValues.h"
#include "pipeline/TilePipeline.h"
#include "pipeline/TileScratch.h"
#include "pipeline/TileStages.h"
#include "pixels/PlaneConversion.h"

namespace ov {

// The filter proper on the three float planes (R, G, B) of one tile, in place, with the values
// already scaled to the tile's scale. Each stage is switched on by its own threshold (single
// precision comparisons):
//   1. decode the edge flags;
//   2. edgeStrength > 0.01: keep copies of the unprocessed planes for the edge stage;
//   3. detailStrength > 0.01: the luminance of the unprocessed planes for the detail stage;
//   4. the base: brightness > 0.99 paints it white, < -0.99 black; otherwise, when smoothArea
//      >= 1 or featureBoost > 0.01, it is smoothed with area trunc(smoothArea) (between the
//      colour twists when colorSpace is 1), and then always colour-adjusted;
//   5. the extracted details are added to every plane;
//   6. the edge maps are drawn (drawEdges).
// The smoothing of the base, the detail extraction and the edge maps are independent of each
// other and run as one parallel loop of up to seven tasks (three planes, the luminance, three
// copies); the result does not depend on the number of threads. A failure comes out after the
// loop, the base's first, then the details', then the edges'. Returns 1.
int32_t runTilePipeline(const PlaneSet& planes, const FilterValues& values, TileScratch& scratch,
                        const TileStages& stages = engineTileStages());

// runTilePipeline with the engine's stages as a TilePipeline, working in `scratch` (which must
// outlive it). One such pipeline filters one tile at a time.
TilePipeline engineTilePipeline(TileScratch& scratch);

// Draws the edge maps E (0 ... 1) over the planes. Mono: M = the largest of E_R, E_G, E_B;
// each plane p becomes p (1 - M), or p + M with inverse. Colour: p_k (1 - E_k), or p_k + E_k.
// The maps are changed (mono leaves M in map 0).
void drawEdges(const PlaneSet& planes, const PlaneSet& edgeMaps, const EdgeFlags& flags) noexcept;

}  // namespace ov
