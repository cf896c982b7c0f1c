#pragma once

#include <cstdint>

#include "filters/AreaFilterScratch.h"
#include "image/Img.h"
#include "smoothing/ScaleSteps.h"

namespace ov {

// The detail stage: turns the tile's luminance plane, in place, into the signed detail plane
// that the pipeline adds to the three colour planes. Details are the bright and the dark
// features whose area is at least smallDetailArea and below detailArea (in pixels), as
// contrast against their surroundings, less the weak ones, times detailStrength / 255.5 and
// bent by the power curve of detailBoostInv:
//   1. w = weakDetail capped at 1; smallDetailArea >= detailArea: the plane becomes 0.
//   2. A = the plane x 255.5 in 8 bits; B = A.
//   3. Bright: the features of A below smallDetailArea removed, C = A; those below detailArea
//      removed; C = C - A; weak ones removed; C + 128 kept in A.
//   4. Dark: the same on the complement B, its contrast C taken off A.
//   5. The plane = (A - 128) x (detailStrength / 255.5), then the power curve on the
//      magnitudes (signs kept) when |detailBoostInv - 1| > 0.0001.
// Integer steps saturate at 0 and 255. Does not read the scale steps. Returns 0; failures are
// raised: std::bad_alloc for a working plane, code 109 when the area filter fails.
int extractDetails(const ScaleSteps& steps, GIMG<float>& lum, int32_t smallDetailArea, float weakDetail,
                   int32_t detailArea, float detailStrength, float detailBoostInv);
// The same with the area filter's working memory kept in `scratch` for the next tiles.
int extractDetails(const ScaleSteps& steps, GIMG<float>& lum, int32_t smallDetailArea, float weakDetail,
                   int32_t detailArea, float detailStrength, float detailBoostInv, AreaFilterScratch& scratch);

// Weak-detail removal on a contrast plane, w in (0.01, 1]: contrasts of w x 128 or less
// vanish, the rest are reduced by that much and scaled by k / 16, k = 16 / (1.0001 - w)
// truncated and at most 255 (rounded half to even, saturated at 255).
void removeWeakDetails(GIMG<uint8_t>& contrast, float w);

}  // namespace ov
