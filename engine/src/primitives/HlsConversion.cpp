/*
 * Converts three float planes in place between RGB and HLS, pixel by pixel in double precision.
 * convertPixels reads one sample from each plane at the same position and hands the triple to
 * hlsOf or rgbOf. It then writes the three results back over the inputs, with rows shared among
 * worker threads.
 */
#include "primitives/HlsConversion.h"

#include <algorithm>
#include <cmath>

#include "frame/ParallelRows.h"

namespace ov {

namespace {

struct Triple {
    double a, b, c;
};

Triple hlsOf(double r, double g, double b) noexcept
{
    const double largest = std::max({r, g, b});
    const double smallest = std::min({r, g, b});
    const double lightness = (largest + smallest) * 0.5;
    // Equal channels give zero spread, so returning here keeps the divisions below from dividing
    // by it.
    if (largest == smallest)
        return {0.0, lightness, 0.0};
    const double spread = largest - smallest;
    const double saturation = lightness <= 0.5 ? spread / (largest + smallest) : spread / (2.0 - largest - smallest);
    double sector;  // hue in sixths of the circle
    // When two channels tie for the largest, the first of R, G, B in this order chooses the
    // sector.
    if (r == largest)
        sector = (g - b) / spread;
    else if (g == largest)
        sector = 2.0 + (b - r) / spread;
    else
        sector = 4.0 + (r - g) / spread;
    double hue = sector / 6.0;
    // Only the red sector can go negative, e.g. r = 1, g = 0, b = 0.5: sector -0.5, hue -1/12,
    // stored as 11/12.
    if (hue < 0.0)
        hue += 1.0;
    return {hue, lightness, saturation};
}

// One channel of the inverse: the channel's hue position on the piecewise linear ramp
// between m1 and m2.
double channelOf(double m1, double m2, double hue) noexcept
{
    // Wrapping into [0, 1) lets rgbOf pass hue + 1/3 and hue - 1/3 without range checks.
    hue -= std::floor(hue);
    if (hue < 1.0 / 6.0)
        return m1 + (m2 - m1) * hue * 6.0;
    if (hue < 0.5)
        return m2;
    if (hue < 2.0 / 3.0)
        return m1 + (m2 - m1) * (2.0 / 3.0 - hue) * 6.0;
    return m1;
}

Triple rgbOf(double hue, double lightness, double saturation) noexcept
{
    if (saturation == 0.0)
        return {lightness, lightness, lightness};
    const double m2 =
        lightness <= 0.5 ? lightness * (1.0 + saturation) : lightness + saturation - lightness * saturation;
    const double m1 = 2.0 * lightness - m2;
    // Red reads the ramp a third of the circle ahead of the hue and blue a third behind it, e.g.
    // hue 0 gives R = m2, G = m1, B = m1.
    return {channelOf(m1, m2, hue + 1.0 / 3.0), channelOf(m1, m2, hue), channelOf(m1, m2, hue - 1.0 / 3.0)};
}

template <class Convert>
void convertPixels(PlaneView<float> p0, PlaneView<float> p1, PlaneView<float> p2, Convert convert) noexcept
{
    parallelRows(p0.height, [&](int32_t y) noexcept {
        float* a = p0.row(y);
        float* b = p1.row(y);
        float* c = p2.row(y);
        for (int32_t x = 0; x < p0.width; ++x) {
            const Triple t = convert(a[x], b[x], c[x]);
            a[x] = static_cast<float>(t.a);
            b[x] = static_cast<float>(t.b);
            c[x] = static_cast<float>(t.c);
        }
    });
}

}  // namespace

void rgbToHls(PlaneView<float> r, PlaneView<float> g, PlaneView<float> b) noexcept
{
    convertPixels(r, g, b, [](double x, double y, double z) { return hlsOf(x, y, z); });
}

void hlsToRgb(PlaneView<float> h, PlaneView<float> l, PlaneView<float> s) noexcept
{
    convertPixels(h, l, s, [](double x, double y, double z) { return rgbOf(x, y, z); });
}

}  // namespace ov
