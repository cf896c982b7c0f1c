#pragma once

#include <cstdint>

#include "ovibrevinor30.h"

namespace ov {

// The values for the tiles of a preview made of every dec-th pixel of the real image, with
// f = dec as a float: the four areas divided by f and again by f, the two lengths divided by
// f, and a Normal edge kind (edgeFlags exactly 0, 2, 4 or 6) drawn as its Fine twin (+1)
// when dec >= 2; every other value unchanged. dec 1 (or less) changes nothing.
OvFilterValues tileFilterValues(const OvFilterValues& values, int32_t dec) noexcept;

// The overlap fraction of neighbouring tiles: (edgeSmoothArea * 1.2 + 20) / 1024 + 256 in
// single precision, limited to 0.1 ... 0.4; 0.4 for every area that is not negative, and for
// a NaN area.
float tileOverlapFraction(float edgeSmoothArea) noexcept;

}  // namespace ov
