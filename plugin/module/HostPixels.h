// The host's pixels in and out of the image segment's rows, the whole filter
// rectangle in one request each way.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hostapi/HostApi.h"

namespace ov::plugin {

// Reads the rectangle's pixels (planes 0 to 2) from the host into rows, stride apart.
// False when the host refuses the request or serves rows narrower than the pixels.
bool getInData(const VRect& r, std::uint8_t* rows, std::size_t stride);
// Writes rows, stride apart, into the host's output for the rectangle.
bool saveOutData(const VRect& r, const std::uint8_t* rows, std::size_t stride);

}  // namespace ov::plugin
