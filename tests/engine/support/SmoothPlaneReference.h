#pragma once

#include <vector>

namespace ov::test {

// One plane through the smoothing stage with the standard scale steps (ratio 2, three steps),
// written out with the reference toggle and area filters: quantise (x 255.5, ties to even,
// saturated), toggle when featureBoost > 0.01, then at areas area/4, area/2, area (each > 1)
// the bright and then the dark features below trunc(scale + 0.49) pixels removed with the
// minimum taken out, and back (x 0.0039138943).
std::vector<float> referenceSmoothPlane(const std::vector<float>& plane, int width, int height, float featureBoost,
                                        int area);

}  // namespace ov::test
