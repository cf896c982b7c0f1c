/*
 * Converts interleaved 8-bit RGB to BT.601 studio-range Y, Cb and Cr planes and back, one pixel at
 * a time in double precision, with each channel rounded and saturated by roundedLevel. Rows of the
 * interleaved buffer are found through rowBytes, and rows of the planes through their own views.
 * All three planes are walked over the Y plane's width and height.
 */
#include "primitives/YCbCrConversion.h"

namespace ov {

namespace {

uint8_t roundedLevel(double v)
{
    // The negated comparison sends NaN, as well as every value at or below 0, to 0.
    if (!(v > 0.0))
        return 0;
    // Anything at or above 254.5 would round to 255 or more, so it is clamped to 255 before the
    // cast, which could not hold 256.
    if (v >= 254.5)
        return 255;
    return static_cast<uint8_t>(v + 0.5);
}

}  // namespace

void rgbToYCbCr601(const uint8_t* rgb, ptrdiff_t rowBytes, PlaneView<uint8_t> y, PlaneView<uint8_t> cb,
                   PlaneView<uint8_t> cr) noexcept
{
    for (int32_t row = 0; row < y.height; ++row) {
        const uint8_t* in = rgb + static_cast<ptrdiff_t>(row) * rowBytes;
        uint8_t* outY = y.row(row);
        uint8_t* outCb = cb.row(row);
        uint8_t* outCr = cr.row(row);
        for (int32_t x = 0; x < y.width; ++x, in += 3) {
            const double r = in[0], g = in[1], b = in[2];
            outY[x] = roundedLevel(0.257 * r + 0.504 * g + 0.098 * b + 16.0);
            outCb[x] = roundedLevel(-0.148 * r - 0.291 * g + 0.439 * b + 128.0);
            outCr[x] = roundedLevel(0.439 * r - 0.368 * g - 0.071 * b + 128.0);
        }
    }
}

void yCbCrToRgb601(PlaneView<const uint8_t> y, PlaneView<const uint8_t> cb, PlaneView<const uint8_t> cr, uint8_t* rgb,
                   ptrdiff_t rowBytes) noexcept
{
    for (int32_t row = 0; row < y.height; ++row) {
        const uint8_t* inY = y.row(row);
        const uint8_t* inCb = cb.row(row);
        const uint8_t* inCr = cr.row(row);
        uint8_t* out = rgb + static_cast<ptrdiff_t>(row) * rowBytes;
        for (int32_t x = 0; x < y.width; ++x, out += 3) {
            const double luma = 1.164 * (inY[x] - 16.0);
            const double blue = inCb[x] - 128.0;
            const double red = inCr[x] - 128.0;
            out[0] = roundedLevel(luma + 1.596 * red);
            out[1] = roundedLevel(luma - 0.813 * red - 0.392 * blue);
            out[2] = roundedLevel(luma + 2.017 * blue);
        }
    }
}

}  // namespace ov
