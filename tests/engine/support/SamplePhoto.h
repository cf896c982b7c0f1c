#pragma once

#include <cstdint>

#include "support/HostImage.h"

namespace ov::test {

// The bundled sample photograph (samples/astronaut.png under $OV_SOURCE_DIR) as a host image of
// pixel type 1 or 3 (8-bit samples times 128), width x height pixels: the photograph repeated
// in mirror image where the size exceeds it. Throws when it cannot be read.
HostImage samplePhoto(int32_t type, int32_t width, int32_t height);

}  // namespace ov::test
