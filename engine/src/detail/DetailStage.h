#pragma once

#include <cstdint>

#include "filters/AreaFilterScratch.h"
#include "image/Img.h"
#include "image/WorkPlanes.h"

namespace ov {

// What the detail stage reads: the filter values of the same names, the two areas truncated to
// whole pixels.
struct DetailParams {
    int32_t smallDetailArea = 0;
    float weakDetail = 0.0f;
    int32_t detailArea = 0;
    float detailStrength = 0.0f;
    float detailBoostInv = 1.0f;
};

// The detail stage: turns the tile's luminance plane, in place, into the signed detail plane
// that the pipeline adds to the three colour planes. Details are the bright and the dark
// features whose area is at least smallDetailArea and below detailArea (in pixels), as
// contrast against their surroundings, less the weak ones, times detailStrength / 255.5 and
// bent by the power curve of detailBoostInv. In turn:
//   - w = weakDetail capped at 1; smallDetailArea >= detailArea: the plane becomes 0;
//   - A = the plane x 255.5 in 8 bits; B = A;
//   - bright: the features of A below smallDetailArea removed, C = A; those below detailArea
//     removed; C = C - A; weak ones removed; C + 128 kept in A;
//   - dark: the same on the complement B, its contrast C taken off A;
//   - the plane = (A - 128) x (detailStrength / 255.5), then the power curve on the
//     magnitudes (signs kept) when |detailBoostInv - 1| > 0.0001.
// Integer steps saturate at 0 and 255. The area filter's working memory is kept in `scratch`
// for the next tiles, its working planes come from `work`. Failures are raised: std::bad_alloc
// for a working plane, code 109 when the area filter fails.
void extractDetails(GIMG<float>& lum, const DetailParams& params, AreaFilterScratch& scratch, WorkPlanes& work);
// The same with working planes of its own, released on return.
void extractDetails(GIMG<float>& lum, const DetailParams& params, AreaFilterScratch& scratch);

// Weak-detail removal on a contrast plane, w in (0.01, 1]: contrasts of w x 128 or less
// vanish, the rest are reduced by that much and scaled by k / 16, k = 16 / (1.0001 - w)
// truncated and at most 255 (rounded half to even, saturated at 255).
void removeWeakDetails(GIMG<uint8_t>& contrast, float w);

}  // namespace ov
