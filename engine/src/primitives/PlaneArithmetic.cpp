#include "primitives/PlaneArithmetic.h"

#include <cmath>
#include <limits>

namespace ov {

namespace {

// op(sample) for every sample of the region, in place.
template <class Op>
void forEachSample(PlaneView<float> plane, Op op) noexcept
{
    for (int32_t y = 0; y < plane.height; ++y) {
        float* p = plane.row(y);
        for (int32_t x = 0; x < plane.width; ++x)
            p[x] = op(p[x]);
    }
}

// dst = op(src, dst) sample by sample.
template <class Op>
void combine(PlaneView<const float> src, PlaneView<float> dst, Op op) noexcept
{
    for (int32_t y = 0; y < dst.height; ++y) {
        const float* s = src.row(y);
        float* d = dst.row(y);
        for (int32_t x = 0; x < dst.width; ++x)
            d[x] = op(s[x], d[x]);
    }
}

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
        const float raised = v >= lo ? v : lo;
        return raised > hi ? hi : raised;
    });
}

float maximumOf(PlaneView<const float> plane) noexcept
{
    float largest = -std::numeric_limits<float>::infinity();
    for (int32_t y = 0; y < plane.height; ++y) {
        const float* p = plane.row(y);
        for (int32_t x = 0; x < plane.width; ++x)
            largest = p[x] > largest ? p[x] : largest;
    }
    return largest;
}

void absolute(PlaneView<const float> src, PlaneView<float> dst) noexcept
{
    combine(src, dst, [](float s, float) { return std::fabs(s); });
}

void applySigns(PlaneView<const float> magnitudes, PlaneView<float> signedPlane) noexcept
{
    combine(magnitudes, signedPlane, [](float m, float s) { return s < 0.0f ? -m : m; });
}

}  // namespace ov
