#pragma once

#include <cstdint>

#include "image/Img.h"
#include "image/WorkPlanes.h"

namespace ov {

// The largest fattening radius. The element has (2r + 1)^2 offsets and costs as many
// operations per pixel; the editor's slider ends at edgeFatten 10 (r = 15), but presets and
// scripting can send any value, so r stops at 64 (edgeFatten about 42 and above).
inline constexpr int32_t kMaxFattenRadius = 64;

// r = max(1, trunc(edgeFatten * 1.5 + 0.49)) in single precision, at most kMaxFattenRadius.
int32_t fattenRadius(float edgeFatten) noexcept;

// B = the grey dilation of A with the Gaussian-shaped element of variance edgeFatten, size
// 2r + 1 (gaussianStructuringElement with scale 255): each edge spreads to its neighbours
// with a fall-off whose width grows with edgeFatten. Pixels outside the plane are replicated
// from its edge. A and B are distinct planes of one size. The dilation's buffer is lent by `work`.
// Code 108 when the element or that buffer cannot be had.
void fattenEdges(const GIMG<uint8_t>& a, GIMG<uint8_t>& b, float edgeFatten, WorkPlanes& work);

}  // namespace ov
