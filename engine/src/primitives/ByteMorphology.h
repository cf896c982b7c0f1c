#pragma once

#include <cstdint>

#include "primitives/PlaneView.h"

namespace ov {

// Flat 3 x 3 dilation (maximum) and erosion (minimum) of an 8-bit region, in place, over its
// interior only: every pixel but the one-pixel frame takes the extreme of its 3 x 3
// neighbourhood as it was before the pass, the frame being read as neighbours and left as it is.
// A region narrower or lower than 3 pixels has no interior and is left unchanged. Throws
// std::bad_alloc when the pass's three row buffers cannot be had.
void dilate3x3Interior(PlaneView<uint8_t> plane);
void erode3x3Interior(PlaneView<uint8_t> plane);

}  // namespace ov
