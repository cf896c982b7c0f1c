// The bundled sample photograph (samples/astronaut.png under $OV_SOURCE_DIR, else the source
// tree the program was built from), read once, in the forms tests and benchmarks use.
#pragma once

#include <cstdint>

#include "HostImage.h"
#include "PngFile.h"

namespace ov {

// The photograph as read. Throws when it cannot be read.
const RgbImage& samplePhotograph();

// The photograph resized bilinearly (pixel centres aligned) to width x height.
RgbImage resizedSamplePhoto(int32_t width, int32_t height);

namespace test {

// The photograph as a host image of pixel type 1 or 3 (8-bit samples times 128), width x height
// pixels, rows padded by 7 bytes: the photograph repeated in mirror image where the size exceeds
// it.
HostImage samplePhoto(int32_t type, int32_t width, int32_t height);

}  // namespace test
}  // namespace ov
