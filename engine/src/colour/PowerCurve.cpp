/*
 * Bends a plane by a power curve through the cubic look-up, with knots evenly spaced over [0, m],
 * where m is the plane's largest sample capped at 1.
 */
#include "colour/PowerCurve.h"

#include <cmath>

#include "primitives/PlaneArithmetic.h"

namespace ov {

CubicKnots powerCurveKnots(float m, float exponent) noexcept
{
    CubicKnots knots;
    for (int i = 0; i < CubicKnots::kCount; ++i) {
        const float position = static_cast<float>(i);
        // For m = 0.8, knot 4 sits at level 0.4 with value 0.5^exponent x 0.8, so the curve runs
        // from (0, 0) to (m, m).
        knots.level[i] = (position * m) * 0.125f;
        knots.value[i] = std::pow(position * 0.125f, exponent) * m;
    }
    return knots;
}

void applyPowerCurve(PlaneView<float> plane, float exponent) noexcept
{
    const float largest = maximumOf(plane);
    const float m = largest < 1.0f ? largest : 1.0f;
    cubicLookup(plane, powerCurveKnots(m, exponent));
}

}  // namespace ov
