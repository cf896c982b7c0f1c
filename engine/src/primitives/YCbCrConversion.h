#pragma once

#include <cstddef>
#include <cstdint>

#include "primitives/PlaneView.h"

namespace ov {

// BT.601 studio-range YCbCr of interleaved 8-bit R, G, B pixels (3 bytes per pixel):
//   Y  =  0.257 R + 0.504 G + 0.098 B + 16
//   Cb = -0.148 R - 0.291 G + 0.439 B + 128
//   Cr =  0.439 R - 0.368 G - 0.071 B + 128
// and back:
//   R = 1.164 (Y - 16) + 1.596 (Cr - 128)
//   G = 1.164 (Y - 16) - 0.813 (Cr - 128) - 0.392 (Cb - 128)
//   B = 1.164 (Y - 16) + 2.017 (Cb - 128)
// each result rounded to nearest (halves away from zero) and saturated to 0 ... 255. The
// region is the size of the Y plane; the three planes have the same size.

void rgbToYCbCr601(const uint8_t* rgb, ptrdiff_t rowBytes, PlaneView<uint8_t> y, PlaneView<uint8_t> cb,
                   PlaneView<uint8_t> cr) noexcept;

void yCbCrToRgb601(PlaneView<const uint8_t> y, PlaneView<const uint8_t> cb, PlaneView<const uint8_t> cr, uint8_t* rgb,
                   ptrdiff_t rowBytes) noexcept;

}  // namespace ov
