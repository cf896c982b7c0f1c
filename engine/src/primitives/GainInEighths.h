#pragma once

#include <cstdint>

#include "primitives/PlaneView.h"

namespace ov {

// Every 8-bit sample v of the plane becomes v * k / 8 rounded to nearest with halves to even,
// at most 255 (the constant multiplication with a scale factor of 2^-3). Needs 0 <= k <= 2^20.
void multiplyByEighths(PlaneView<uint8_t> plane, int32_t k) noexcept;

}  // namespace ov
