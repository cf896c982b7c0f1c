#pragma once

#include <cstdint>

#include "filters/AreaFilterScratch.h"
#include "image/Img.h"
#include "image/WorkPlanes.h"
#include "pixels/PlaneConversion.h"

namespace ov {

// What the smoothing stage reads for each plane.
struct SmoothingParams {
    float featureBoost = 0.0f;  // strength of the toggle filter; it runs above 0.01
    int32_t area = 0;           // the largest scale's area, in pixels
};

// One plane of the smoothing stage, which flattens a tile's planes into uniform regions in
// place: quantised to 8 bits (x 255.5), sharpened by the toggle filter when featureBoost exceeds
// 0.01, then at each of three scales (area / 4, area / 2 and area) cleared of its bright and then
// its dark features smaller than that scale, and converted back (/ 255.5). A scale of 1 or less
// does nothing. The per-tile pipeline runs the three planes in parallel, each with its own
// scratch and working planes; its 8-bit working planes come from `work`.
void smoothPlane(GIMG<float>& plane, const SmoothingParams& params, AreaFilterScratch& scratch, WorkPlanes& work);
// The same with working planes of its own, released on return.
void smoothPlane(GIMG<float>& plane, const SmoothingParams& params, AreaFilterScratch& scratch);

}  // namespace ov
