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
// already scaled to the tile's scale. The edge flags are decoded; each stage is switched on by
// its own threshold (single-precision comparisons): edgeStrength > 0.01 keeps copies of the
// unprocessed planes for the edge stage, detailStrength > 0.01 their luminance for the detail
// stage. The base is painted white for brightness > 0.99 and black below -0.99; otherwise it is
// smoothed with area trunc(smoothArea) when smoothArea >= 1 or featureBoost > 0.01 (between the
// colour twists when colorSpace is 1), and then always colour-adjusted. The extracted details are
// added to every plane, and the edge maps are drawn last (drawEdges).
// The smoothing of the base, the detail extraction and the edge maps are independent of each
// other and run as up to seven tasks (three planes, the luminance, three copies): as one
// parallel loop; or, inside a parallel region whose threads filter tiles side by side and with
// their `team` memory given, as OpenMP tasks that any thread of the team may take, each in its
// own thread's memory, so that threads without a tile of their own help finish the last tiles.
// The result does not depend on the number of threads or on who runs what. A failure comes out
// after all the tasks, the base's first, then the details', then the edges'. Every temporary
// plane (the edge copies, the luminance, the stages' working planes) comes from `scratch` (or
// the team's), so a scratch kept for many tiles of one size takes its memory on the first tile.
void runTilePipeline(const PlaneSet& planes, const OvFilterValues& values, TileScratch& scratch,
                     const TileStages& stages = engineTileStages(), TeamScratch team = {});

// runTilePipeline with the engine's stages as a TilePipeline, working in `scratch` and `team`
// (which must outlive it). One such pipeline filters one tile at a time.
TilePipeline engineTilePipeline(TileScratch& scratch, TeamScratch team = {});

// Draws the edge maps E (0 ... 1) over the planes. Mono: M = the largest of E_R, E_G, E_B;
// each plane p becomes p (1 - M), or p + M with inverse. Colour: p_k (1 - E_k), or p_k + E_k.
// The maps are changed (mono leaves M in map 0).
void drawEdges(const PlaneSet& planes, const PlaneSet& edgeMaps, const EdgeFlags& flags) noexcept;

}  // namespace ov
