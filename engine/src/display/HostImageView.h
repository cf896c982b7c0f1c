#pragma once

#include <cstddef>
#include <cstdint>

namespace ov {

// A host-format image as the display conversions read it: PSPixelType code, first byte of
// the top row, row byte count and size. Row addresses are computed in ptrdiff_t.
struct HostImageView {
    int32_t type;
    const uint8_t* pixels;
    ptrdiff_t rowBytes;
    int32_t width;
    int32_t height;

    const uint8_t* row(int32_t y) const { return pixels + static_cast<ptrdiff_t>(y) * rowBytes; }
};

}  // namespace ov
