#pragma once

#include <cstdint>

#include "filters/AreaFilterScratch.h"
#include "image/Img.h"
#include "pixels/PlaneConversion.h"
#include "smoothing/ScaleSteps.h"

namespace ov {

// The smoothing stage: flattens the three planes of a tile into uniform regions, in place.
// Runs smoothPlane on planes 0, 1, 2 in a parallel loop; a failure on any plane comes out of
// the loop as an exception (EngineError kAreaFilterFailed, or std::bad_alloc) once every plane
// is done. The second form keeps the area filter's working memory in `scratch`, for the next
// tiles of the same call.
void smoothPlanes(const ScaleSteps& steps, const PlaneSet& planes, float featureBoost, int32_t area);
void smoothPlanes(const ScaleSteps& steps, const PlaneSet& planes, float featureBoost, int32_t area,
                  PlaneScratch& scratch);

// One plane: quantised to 8 bits (x 255.5), sharpened by the toggle filter when featureBoost
// exceeds 0.01, then at each of the scales' areas cleared of its bright and then its dark
// features smaller than that area, and converted back (/ 255.5). The scales grow by the steps'
// ratio up to `area`; a scale of 1 or less does nothing.
void smoothPlane(const ScaleSteps& steps, GIMG<float>& plane, float featureBoost, int32_t area,
                 AreaFilterScratch& scratch);

}  // namespace ov
