#pragma once

#include <cstddef>
#include <cstdint>

#include "primitives/PlaneView.h"

namespace ov {

// An interleaved 8-bit R, G, B image (3 bytes per pixel), changed in place.
struct Rgb8Image {
    uint8_t* data;
    ptrdiff_t rowBytes;
    int32_t width;
    int32_t height;

    uint8_t* row(int32_t y) const { return data + static_cast<ptrdiff_t>(y) * rowBytes; }
    // All samples of the image as one plane of 3 x width bytes per row.
    PlaneView<uint8_t> samples() const { return {data, rowBytes, 3 * width, height}; }
};

// Whether the auto-level exports can work on the image: a pixel buffer, a positive size and
// rows that hold 3 x width bytes.
bool isUsableRgb8Image(const Rgb8Image& image) noexcept;

}  // namespace ov
