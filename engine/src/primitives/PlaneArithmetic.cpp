/*
 * Implements the float plane operations as lambdas handed to the shared loops. In-place per-sample
 * maps go through transformSamples, and two-plane updates go through combineSamples, which passes
 * the destination's old value as the second argument. The maximum goes through reduceSamples on
 * the calling thread.
 */
#include "primitives/PlaneArithmetic.h"

#include <cmath>
#include <limits>

#include "primitives/PlaneLoops.h"

namespace ov {

namespace {

void forEachSample(PlaneView<float> plane, auto op) noexcept { transformSamples(plane, op); }

void combine(PlaneView<const float> src, PlaneView<float> dst, auto op) noexcept { combineSamples(src, dst, op); }

}  // namespace

void setC(PlaneView<float> plane, float value) noexcept
{
    forEachSample(plane, [value](float) { return value; });
}

void multiplyC(PlaneView<float> plane, float c) noexcept
{
    forEachSample(plane, [c](float v) { return v * c; });
}

void multiplyC(PlaneView<const float> src, float c, PlaneView<float> dst) noexcept
{
    combine(src, dst, [c](float s, float) { return s * c; });
}

void multiplyAddC(PlaneView<float> plane, float mul, float add) noexcept
{
    forEachSample(plane, [mul, add](float v) {
        const float scaled = v * mul;
        return scaled + add;
    });
}

void addC(PlaneView<float> plane, float c) noexcept
{
    forEachSample(plane, [c](float v) { return v + c; });
}

void subtractC(PlaneView<float> plane, float c) noexcept
{
    forEachSample(plane, [c](float v) { return v - c; });
}

void addPlane(PlaneView<const float> src, PlaneView<float> dst) noexcept
{
    combine(src, dst, [](float s, float d) { return d + s; });
}

void clampPlane(PlaneView<float> plane, float lo, float hi) noexcept
{
    forEachSample(plane, [lo, hi](float v) {
        // A NaN fails v >= lo and becomes lo. Because hi is applied second, hi wins when lo > hi.
        const float raised = v >= lo ? v : lo;
        return raised > hi ? hi : raised;
    });
}

float maximumOf(PlaneView<const float> plane) noexcept
{
    // A NaN never compares greater, so it never replaces the running value. An empty region
    // returns the -infinity start.
    return reduceSamples(plane, -std::numeric_limits<float>::infinity(),
                         [](float largest, float p) { return p > largest ? p : largest; });
}

void absolute(PlaneView<const float> src, PlaneView<float> dst) noexcept
{
    combine(src, dst, [](float s, float) { return std::fabs(s); });
}

void applySigns(PlaneView<const float> magnitudes, PlaneView<float> signedPlane) noexcept
{
    // A negative zero in the signed plane is not below 0, so it gets +m.
    combine(magnitudes, signedPlane, [](float m, float s) { return s < 0.0f ? -m : m; });
}

}  // namespace ov
