#pragma once

#include <cstdint>

#include "detail/DetailStage.h"
#include "edges/EdgeStage.h"
#include "filters/AreaFilterScratch.h"
#include "image/Img.h"
#include "image/WorkPlanes.h"
#include "pixels/PlaneConversion.h"
#include "smoothing/SmoothingStage.h"

namespace ov {

// The filter stages that the per-tile pipeline calls, as replaceable functions: the pipeline
// runs the real ones; tests put recorders and stubs in their place. The smoothing and edge
// stages appear as their per-plane functions, because the pipeline deals out the planes of
// both (and the detail stage) to the worker threads at the same time.
struct TileStages {
    void (*twistToLumaChroma)(const PlaneSet& planes);
    void (*twistToRgb)(const PlaneSet& planes);
    void (*smoothPlane)(GIMG<float>& plane, const SmoothingParams& params, AreaFilterScratch& scratch,
                        WorkPlanes& work);
    void (*adjustColour)(const PlaneSet& planes, float contrast, float brightness, float saturation,
                         float saturationBoostInv);
    void (*computeLuminance)(const GIMG<float>& r, const GIMG<float>& g, const GIMG<float>& b, GIMG<float>& lum,
                             WorkPlanes& work);
    void (*extractDetails)(GIMG<float>& lum, const DetailParams& params, AreaFilterScratch& scratch, WorkPlanes& work);
    void (*edgePlane)(GIMG<float>& copy, const EdgeParams& params, AreaFilterScratch& scratch, WorkPlanes& work);
};

// The engine's stages: the colour twists and smoothPlane of the smoothing stage, adjustColour,
// computeLuminance and extractDetails of the detail stage, edgePlane of the edge stage.
const TileStages& engineTileStages() noexcept;

}  // namespace ov
