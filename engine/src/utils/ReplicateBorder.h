#pragma once

#include <cstdint>

#include "image/Img.h"

namespace ov {

// Fills the outer bands of a region by edge replication: the top rows become copies of row
// `top`, the bottom rows copies of row H - bottom - 1; then in every row the left columns take
// the value of column `left` and the right columns that of column W - right - 1, so each
// corner block takes the nearest inner corner pixel. Bands of width 0 or less are skipped.
// Unchecked: the caller keeps top + bottom < H and left + right < W.

// On the region of interest of a float plane.
void replicateBorder(GIMG<float>& plane, int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept;

// On a bare 8-bit buffer; note the other order of the band widths.
void replicateBorder8u(uint8_t* data, int32_t step, int32_t width, int32_t height, int32_t top, int32_t bottom,
                       int32_t left, int32_t right) noexcept;

}  // namespace ov
