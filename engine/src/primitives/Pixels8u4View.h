#pragma once

#include <cstddef>
#include <cstdint>

namespace ov {

// An image of four interleaved 8-bit samples per pixel: the first byte of its top-left pixel,
// its row step in bytes and its size in pixels. Row addresses are computed in ptrdiff_t.
struct Pixels8u4View {
    uint8_t* data;
    ptrdiff_t step;
    int32_t width;
    int32_t height;

    uint8_t* row(int32_t y) const { return data + static_cast<ptrdiff_t>(y) * step; }
};

}  // namespace ov
