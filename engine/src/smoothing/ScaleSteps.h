#pragma once

#include <cstdint>

namespace ov {

// The progression of area scales of the smoothing stage: `steps` scales, each `ratio` times the
// one before, the last one the stage's area. The per-tile pipeline makes one before each of the
// smoothing, detail and edge stages; only the smoothing stage reads it.
struct ScaleSteps {
    double ratio = 2.0;
    int32_t steps = 3;
};

}  // namespace ov
