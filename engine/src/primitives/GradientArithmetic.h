#pragma once

#include <cstdint>

#include "primitives/PlaneView.h"

namespace ov {

// Operations on the signed 16-bit derivative planes. Regions given together have the same size.

// sum = (|dx| + |sum|) / 2^shift, in place in `sum`: formed in 32 bits, rounded to nearest
// with halves to even (shift 1 ... 30; shift 0 adds only), saturated to 16 bits.
void absSumScaled(PlaneView<const int16_t> dx, PlaneView<int16_t> sum, int shift) noexcept;

// dst = src saturated to 0 ... 255.
void shortsToBytes(PlaneView<const int16_t> src, PlaneView<uint8_t> dst) noexcept;

}  // namespace ov
