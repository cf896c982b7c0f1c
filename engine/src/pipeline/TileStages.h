#pragma once

#include <cstdint>

#include "filters/AreaFilterScratch.h"
#include "image/Img.h"
#include "pixels/PlaneConversion.h"
#include "smoothing/ScaleSteps.h"

namespace ov {

// The filter stages that the per-tile pipeline calls, as replaceable functions: the pipeline
// runs the real ones; tests put recorders and stubs in their place. The smoothing and edge
// stages appear as their per-plane functions, because the pipeline deals out the planes of
// both (and the detail stage) to the worker threads at the same time.
struct TileStages {
    void (*twistToLumaChroma)(const PlaneSet& planes);
    void (*twistToRgb)(const PlaneSet& planes);
    void (*smoothPlane)(const ScaleSteps& steps, GIMG<float>& plane, float featureBoost, int32_t area,
                        AreaFilterScratch& scratch);
    void (*adjustColour)(const PlaneSet& planes, float contrast, float brightness, float saturation,
                         float saturationBoostInv);
    void (*computeLuminance)(const GIMG<float>& r, const GIMG<float>& g, const GIMG<float>& b, GIMG<float>& lum);
    int (*extractDetails)(const ScaleSteps& steps, GIMG<float>& lum, int32_t smallDetailArea, float weakDetail,
                          int32_t detailArea, float detailStrength, float detailBoostInv, AreaFilterScratch& scratch);
    void (*edgePlane)(const ScaleSteps& steps, GIMG<float>& copy, int32_t kind, float edgeSmoothArea,
                      float edgeStrength, int32_t weakEdgeLevel, float smallEdgeLength, float edgeFatten,
                      AreaFilterScratch& scratch);
};

// The engine's stages: the colour twists and smoothPlane of the smoothing stage, adjustColour,
// computeLuminance and extractDetails of the detail stage, edgePlane of the edge stage.
const TileStages& engineTileStages() noexcept;

}  // namespace ov
