#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "primitives/PlaneView.h"

namespace ov {

// Sobel derivatives of an 8-bit plane into two signed 16-bit planes of its size, with the
// rows and columns outside the plane replicated from its edge.
//
// Sign convention, the same for both: dx = d/dx (the right neighbours minus the left ones) and
// dy = d/dy (the rows below minus the rows above, y growing downwards). A step that rises by h
// to the right gives dx = 4h with the 3 x 3 mask and 48h with the 5 x 5 mask.
// Masks: derivative [-1 0 1] with smoothing [1 2 1] (size 3), derivative [-1 -2 0 2 1] with
// smoothing [1 4 6 4 1] (size 5), the derivative along the axis of the derivative.
//
// maskSize is 5 for the 5 x 5 masks; any other value gives the 3 x 3 masks.
// `work` holds at least sobelBufferSize(width, maskSize) bytes (else code 108).
size_t sobelBufferSize(int32_t width, int maskSize) noexcept;
void sobelDerivatives(PlaneView<const uint8_t> src, PlaneView<int16_t> dx, PlaneView<int16_t> dy, int maskSize,
                      std::span<uint8_t> work);

}  // namespace ov
