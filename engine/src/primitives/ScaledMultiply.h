#pragma once

#include <cstdint>

#include "primitives/PlaneView.h"

namespace ov {

// Integer multiplications with a power-of-two scale: the product is formed in 32 bits,
// divided by 2^shift rounded to nearest with halves to even, and saturated to the sample type.
// shift is 1 ... 30. Regions given together have the same size.

// p = p * c / 2^shift, in place (c >= 0).
void multiplyCScaled(PlaneView<uint8_t> plane, int32_t c, int shift) noexcept;
void multiplyCScaled(PlaneView<int16_t> plane, int32_t c, int shift) noexcept;

// dst = src * dst / 2^shift.
void multiplyScaled(PlaneView<const uint8_t> src, PlaneView<uint8_t> dst, int shift) noexcept;

}  // namespace ov
