#pragma once

#include "primitives/Pixels8u4View.h"

namespace ov {

// Resamples a four-channel 8-bit image by the factor `scale` in both directions with bilinear
// interpolation, corner-aligned: destination pixel (x, y) samples the source at
// (x / scale, y / scale), so destination pixel (j * scale, i * scale) is source pixel (j, i)
// exactly whenever that is an integer position. Positions past the source's last column or
// row take that column or row, so every pixel of the destination region is written whatever
// its size. Needs scale > 0 and a non-empty source. Rows are resampled in parallel.
void resizeBilinear8u4(const Pixels8u4View& src, const Pixels8u4View& dst, double scale);

}  // namespace ov
