#pragma once

#include <cstdint>

#include "filters/AreaFilterScratch.h"
#include "image/Img.h"
#include "pixels/PlaneConversion.h"
#include "smoothing/ScaleSteps.h"

namespace ov {

// The edge stage: turns each of the three copies of the tile's unprocessed planes, in place,
// into an edge map in [0, 1] computed from that channel alone. Returns at once, leaving the
// copies as they are, when edgeStrength < 0.001. Otherwise runs edgePlane on copies 0, 1, 2
// in a parallel loop; a failure on any plane comes out of the loop once every plane is done:
// std::bad_alloc for a working plane, code 108 for a work buffer or the fattening element,
// code 109 when the area filter fails. The kind is clamped to 0 ... 3 (EdgeKind.h). The scale
// steps are passed on and read by no one.
void findEdges(const ScaleSteps& steps, const PlaneSet& copies, int32_t kind, float edgeSmoothArea, float edgeStrength,
               int32_t weakEdgeLevel, float smallEdgeLength, float edgeFatten);
// The same with the area filter's working memory kept in `scratch` for the next tiles.
void findEdges(const ScaleSteps& steps, const PlaneSet& copies, int32_t kind, float edgeSmoothArea, float edgeStrength,
               int32_t weakEdgeLevel, float smallEdgeLength, float edgeFatten, PlaneScratch& scratch);

// One copy P (values nominally in [0, 1]):
//   1. A = P x 255 in 8 bits.
//   2. When edgeSmoothArea > 1: the bright, then the dark features of A below that area removed.
//   3. Dx, Dy = the Sobel derivatives of A with the kind's mask.
//   4. Line kinds: B = Canny lines with thresholds t = (weakEdgeLevel + 1) x g and 2t;
//      A = (|Dx| + |Dy|) x s / 2^(p+5) with s = min(edgeStrength x 32, 255), kept only on the
//      lines (x 255/256).
//   5. Edge kinds: A = (|Dx| + |Dy|) / 2^p; with M its maximum, A = (A - weakEdgeLevel) x c / 32,
//      c = min(M / (M - weakEdgeLevel) x edgeStrength x 32, 255) (0 when M <= weakEdgeLevel);
//      when smallEdgeLength > 1, the edge fragments below that length sink to their surroundings.
//   6. When edgeFatten > 0.33: A fattened (FattenEdges.h).
//   7. P = A / 255.
// Integer steps round half to even and saturate.
void edgePlane(const ScaleSteps& steps, GIMG<float>& copy, int32_t kind, float edgeSmoothArea, float edgeStrength,
               int32_t weakEdgeLevel, float smallEdgeLength, float edgeFatten, AreaFilterScratch& scratch);

}  // namespace ov
