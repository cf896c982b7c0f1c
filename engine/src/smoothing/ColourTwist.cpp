#include "smoothing/ColourTwist.h"

#include "primitives/PlaneView.h"

namespace ov {

namespace {

// Three rows of three coefficients for the input planes in order, then a constant added.
using TwistMatrix = float[3][4];

constexpr TwistMatrix kToLumaChroma = {
    {0.299f, 0.587f, 0.114f, 0.0f},
    {-0.13062f, -0.25644f, 0.38706f, 0.61176f},
    {0.37288f, -0.31224f, -0.060639f, 0.53725f},
};

constexpr TwistMatrix kToRgb = {
    {1.0f, 0.0f, 1.88f, -1.0100299f},
    {1.0f, -0.4446f, -0.9576f, 0.7864285f},
    {1.0f, 2.289f, 0.0f, -1.4003187f},
};

// out_k = ((m[k][0] * p0 + m[k][1] * p1) + m[k][2] * p2) + m[k][3], each operation rounded to
// single precision (the engine is built without contraction into fused multiply-adds).
void twist(const PlaneSet& planes, const TwistMatrix& m) noexcept
{
    const PlaneView<float> p0 = roiView(*planes[0]);
    const PlaneView<float> p1 = {planes[1]->data, planes[1]->step, p0.width, p0.height};
    const PlaneView<float> p2 = {planes[2]->data, planes[2]->step, p0.width, p0.height};
    for (int32_t y = 0; y < p0.height; ++y) {
        float* a = p0.row(y);
        float* b = p1.row(y);
        float* c = p2.row(y);
        for (int32_t x = 0; x < p0.width; ++x) {
            const float v0 = a[x], v1 = b[x], v2 = c[x];
            a[x] = m[0][0] * v0 + m[0][1] * v1 + m[0][2] * v2 + m[0][3];
            b[x] = m[1][0] * v0 + m[1][1] * v1 + m[1][2] * v2 + m[1][3];
            c[x] = m[2][0] * v0 + m[2][1] * v1 + m[2][2] * v2 + m[2][3];
        }
    }
}

}  // namespace

void twistToLumaChroma(const PlaneSet& planes) noexcept { twist(planes, kToLumaChroma); }

void twistToRgb(const PlaneSet& planes) noexcept { twist(planes, kToRgb); }

}  // namespace ov
