#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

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
// planes of one size. Works on a copy of the plane padded by the radius on every side, in `work`,
// which holds at least greyDilateBufferSize(width, height, radius) bytes (else code 108).
size_t greyDilateBufferSize(int32_t width, int32_t height, int32_t radius) noexcept;
void greyDilate(PlaneView<const uint8_t> src, PlaneView<uint8_t> dst, const StructuringElement& element,
                std::span<uint8_t> work);
// The same with a work buffer of its own; code 108 when that cannot be allocated.
void greyDilate(PlaneView<const uint8_t> src, PlaneView<uint8_t> dst, const StructuringElement& element);

}  // namespace ov
