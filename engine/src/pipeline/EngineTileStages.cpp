// The per-tile pipeline bound to the engine's filter stages.

#include "colour/ColourStage.h"
#include "detail/DetailStage.h"
#include "detail/Luminance.h"
#include "edges/EdgeStage.h"
#include "pipeline/RunTilePipeline.h"
#include "pipeline/TileStages.h"
#include "smoothing/ColourTwist.h"
#include "smoothing/SmoothingStage.h"

namespace ov {

const TileStages& engineTileStages() noexcept
{
    // The initializer is positional in field order; the two twists share one type, so swapping
    // them would still compile.
    static constexpr TileStages stages = {
        twistToLumaChroma, twistToRgb, smoothPlane, adjustColour, computeLuminance, extractDetails, edgePlane,
    };
    return stages;
}

TilePipeline engineTilePipeline(TileScratch& scratch, TeamScratch team)
{
    // scratch is captured by reference and must outlive the pipeline; the team span is copied but
    // still refers to the caller's array.
    return [&scratch, team](const PlaneSet& planes, const OvFilterValues& values) {
        runTilePipeline(planes, values, scratch, engineTileStages(), team);
    };
}

}  // namespace ov
