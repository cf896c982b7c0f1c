#pragma once

#include "primitives/CubicLookup.h"
#include "primitives/PlaneView.h"

namespace ov {

// The knots of the curve m * (v / m)^exponent on [0, m]: for i = 0 ... 8,
// level i = (i * m) * 0.125 and value i = powf(i * 0.125, exponent) * m, in single precision.
CubicKnots powerCurveKnots(float m, float exponent) noexcept;

// Bends the samples of the plane, in place, by the power curve whose top m is the plane's
// largest sample capped at 1.0, through the cubic look-up: samples in [0, m) follow the curve,
// samples at or above m and below 0 stay as they are. The saturation curve of the colour stage
// and the detail curve of the detail stage.
void applyPowerCurve(PlaneView<float> plane, float exponent) noexcept;

}  // namespace ov
