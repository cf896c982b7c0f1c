// The host's pixels in and out of the image segment's rows, the whole filter
// rectangle in one request each way, moved through the segment's file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hostapi/HostApi.h"
#include "ovbridge/SegmentRows.h"

namespace ov::plugin {

// Reads the rectangle's pixels (planes 0 to 2) from the host into the segment's rows, the
// bytes behind each row's pixels set to 0xFF; mapped is the rows' address for the trace.
// False when the host refuses the request, serves rows narrower than the pixels, or the
// rows cannot be written.
bool getInData(const VRect& r, const ov::SegmentRows& rows, const void* mapped);
// Writes the segment's rows into the host's output for the rectangle.
bool saveOutData(const VRect& r, const ov::SegmentRows& rows);

}  // namespace ov::plugin
