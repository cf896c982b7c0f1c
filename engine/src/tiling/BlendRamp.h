#pragma once

#include <cstdint>
#include <vector>

namespace ov {

// The parameter of the blending window of the tile seams.
inline constexpr float kSeamWindowAlpha = -0.05f;

// The weights of the newer tile across an overlap of n pixels, r[0] ... r[n-1], rising:
//   n = 0: [1] (nothing overlaps); 1: [0.5]; 2: [1/3, 2/3]; 3: [0.25, 0.5, 0.75];
//   n >= 4: the normalised running sum of the Blackman window with parameter alpha (when
//   alpha < 0), less its first value and without negative elements: an S-shaped curve from
//   exactly 0 to exactly 1.
// All in single precision.
std::vector<float> blendRamp(int32_t n, float alpha);

}  // namespace ov
