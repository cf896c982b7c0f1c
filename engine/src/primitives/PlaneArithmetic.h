#pragma once

#include "primitives/PlaneView.h"

namespace ov {

// Whole-region operations on float planes, each a single-precision operation per sample
// (never fused). Regions given together have the same size.

// p = value, in place.
void setC(PlaneView<float> plane, float value) noexcept;

// p = p * c, in place.
void multiplyC(PlaneView<float> plane, float c) noexcept;

// dst = src * c.
void multiplyC(PlaneView<const float> src, float c, PlaneView<float> dst) noexcept;

// p = p * mul + add, in place: two single-precision operations, so the result is
// (p * mul rounded) + add rounded.
void multiplyAddC(PlaneView<float> plane, float mul, float add) noexcept;

// p = p + c and p = p - c, in place.
void addC(PlaneView<float> plane, float c) noexcept;
void subtractC(PlaneView<float> plane, float c) noexcept;

// dst = dst + src.
void addPlane(PlaneView<const float> src, PlaneView<float> dst) noexcept;

// p = lo where p < lo, then p = hi where p > hi, in place. NaN becomes lo, so the result is
// always within [lo, hi].
void clampPlane(PlaneView<float> plane, float lo, float hi) noexcept;

// The largest sample of the region, NaN ignored; -infinity for an empty region.
float maximumOf(PlaneView<const float> plane) noexcept;

// dst = |src|.
void absolute(PlaneView<const float> src, PlaneView<float> dst) noexcept;

// Gives each magnitude the sign of its signed sample: s = -m where s < 0, else s = m.
void applySigns(PlaneView<const float> magnitudes, PlaneView<float> signedPlane) noexcept;

}  // namespace ov
