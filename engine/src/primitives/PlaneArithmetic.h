#pragma once

#include "primitives/PlaneView.h"

namespace ov {

// p = p * c, in place, single precision.
void multiplyC(PlaneView<float> plane, float c) noexcept;

// p = p * mul + add, in place: two single-precision operations (never fused), so the result
// is (p * mul rounded) + add rounded.
void multiplyAddC(PlaneView<float> plane, float mul, float add) noexcept;

}  // namespace ov
