#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "display/HostImageView.h"

namespace ov {

// A compact copy of the colour samples of a host image region: R, G, B per pixel, 8-bit
// (code 1) or 16-bit in the host's range (code 3), rows at a step of the row length rounded
// up to 16 bytes. The X-RGB codes 5 and 6 lose their first sample on the way in.
class PackedRgbCopy {
public:
    // Copies the top-left width x height pixels of the image (rows in parallel). Throws
    // std::bad_alloc when the copy cannot be allocated.
    PackedRgbCopy(const HostImageView& image, int32_t width, int32_t height);

    int32_t type() const { return type_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    ptrdiff_t step() const { return step_; }
    uint8_t* row(int32_t y) const { return bytes_.get() + static_cast<ptrdiff_t>(y) * step_; }
    HostImageView view() const { return {type_, bytes_.get(), step_, width_, height_}; }

private:
    int32_t type_;
    int32_t width_;
    int32_t height_;
    ptrdiff_t step_;
    std::unique_ptr<uint8_t[]> bytes_;
};

}  // namespace ov
