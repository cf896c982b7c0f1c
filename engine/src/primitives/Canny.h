#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "primitives/PlaneView.h"

namespace ov {

// The Canny edge detector on given derivatives (dx = d/dx, dy = d/dy as Sobel.h makes them):
// 255 on an edge line, 0 elsewhere, in an 8-bit plane of the derivatives' size.
//
// Our conventions:
// - gradient magnitude m = |dx| + |dy| (the L1 norm), in the units of the derivatives;
// - thresholds: the floors of lowThreshold and highThreshold (swapped when low > high);
// - non-maximum suppression along the gradient direction quantised to 0, 45, 90 and 135
//   degrees (tan 22.5 degrees taken in 15-bit fixed point), against the neighbours on either
//   side, strict ">" towards the left / upper / both diagonal neighbours and ">=" towards the
//   right / lower ones on the straight axes; magnitudes outside the plane count as 0;
// - a suppressed-through pixel is a candidate when m > low and a seed when m > high;
// - hysteresis: every candidate 8-connected to a seed through candidates is an edge.
// These follow the widely used formulation of the detector, so its common implementations
// give the same lines.
//
// `work` holds at least cannyBufferSize(width, height) bytes (else code 108).
size_t cannyBufferSize(int32_t width, int32_t height) noexcept;
void canny(PlaneView<const int16_t> dx, PlaneView<const int16_t> dy, PlaneView<uint8_t> edges, float lowThreshold,
           float highThreshold, std::span<uint8_t> work);

}  // namespace ov
