#pragma once

#include <cstdint>

#include "filters/AreaFilterScratch.h"
#include "image/Img.h"
#include "image/WorkPlanes.h"
#include "pixels/PlaneConversion.h"

namespace ov {

// What the edge stage reads for each plane: the edge kind (0 ... 3, clamped: EdgeKind.h) and the
// filter values of the same names.
struct EdgeParams {
    int32_t kind = 0;
    float edgeSmoothArea = 0.0f;
    float edgeStrength = 0.0f;
    int32_t weakEdgeLevel = 0;
    float smallEdgeLength = 0.0f;
    float edgeFatten = 0.0f;
};

// One plane of the edge stage, which turns each of the three copies of the tile's unprocessed
// planes, in place, into an edge map in [0, 1] computed from that channel alone; the per-tile
// pipeline runs the three copies in parallel, each with its own scratch. Failures are raised:
// std::bad_alloc for a working plane, code 108 for a work buffer or the fattening element, code
// 109 when the area filter fails.
// One copy P (values nominally in [0, 1]), in turn:
//   - A = P x 255 in 8 bits;
//   - when edgeSmoothArea > 1: the bright, then the dark features of A below that area removed;
//   - Dx, Dy = the Sobel derivatives of A with the kind's mask;
//   - line kinds: B = Canny lines with thresholds t = (weakEdgeLevel + 1) x g and 2t;
//      A = (|Dx| + |Dy|) x s / 2^(p+5) with s = min(edgeStrength x 32, 255), kept only on the
//      lines (x 255/256);
//   - edge kinds: A = (|Dx| + |Dy|) / 2^p; with M its maximum, A = (A - weakEdgeLevel) x c / 32,
//      c = min(M / (M - weakEdgeLevel) x edgeStrength x 32, 255) (0 when M <= weakEdgeLevel);
//      when smallEdgeLength > 1, the edge fragments below that length sink to their surroundings;
//   - when edgeFatten > 0.33: A fattened (FattenEdges.h);
//   - P = A / 255.
// Integer steps round half to even and saturate. The working planes and the primitives' scratch
// come from `work`.
void edgePlane(GIMG<float>& copy, const EdgeParams& params, AreaFilterScratch& scratch, WorkPlanes& work);
// The same with working planes of its own, released on return.
void edgePlane(GIMG<float>& copy, const EdgeParams& params, AreaFilterScratch& scratch);

}  // namespace ov
