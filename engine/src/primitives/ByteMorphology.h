#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "primitives/PlaneView.h"

namespace ov {

// Flat 3 x 3 dilation (maximum) and erosion (minimum) of an 8-bit region, in place, over its
// interior only: every pixel but the one-pixel frame takes the extreme of its 3 x 3
// neighbourhood as it was before the pass, the frame being read as neighbours and left as it is.
// A region narrower or lower than 3 pixels has no interior and is left unchanged. A pass keeps
// three rows in `work`, which holds at least morphologyBufferSize(width) bytes (else code 108).
size_t morphologyBufferSize(int32_t width) noexcept;
void dilate3x3Interior(PlaneView<uint8_t> plane, std::span<uint8_t> work);
void erode3x3Interior(PlaneView<uint8_t> plane, std::span<uint8_t> work);

}  // namespace ov
