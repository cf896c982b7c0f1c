#pragma once

#include <cstdint>

#include "primitives/PlaneView.h"

namespace ov {

// A non-flat structuring element: size x size signed values, row by row, anchored at
// (radius, radius) with size = 2 * radius + 1, radius >= 0.
struct StructuringElement {
    const int32_t* values;
    int32_t radius;
};

// Grey dilation of an 8-bit plane with a non-flat element, pixels outside the plane replicated
// from its edge: dst(x, y) = the maximum over the element's offsets (i, j) of
// src(x + i - r, y + j - r) + element(i, j), saturated to 0 ... 255. src and dst are distinct
// planes of one size. Takes a padded copy of the plane as its work buffer; code 108 when that
// cannot be allocated.
void greyDilate(PlaneView<const uint8_t> src, PlaneView<uint8_t> dst, const StructuringElement& element);

}  // namespace ov
