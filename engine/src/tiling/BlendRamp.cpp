/*
 * Builds the rising seam weights from fixed tables for overlaps of 0 to 3. For longer overlaps it
 * takes a running sum of the window, shifted to start at zero and normalised to end at one.
 */
#include "tiling/BlendRamp.h"

#include <cstddef>

#include "primitives/WindowFunctions.h"

namespace ov {

std::vector<float> blendRamp(int32_t n, float alpha)
{
    switch (n) {
    case 0:
        return {1.0f};
    case 1:
        return {0.5f};
    case 2:
        return {1.0f / 3.0f, 2.0f / 3.0f};
    case 3:
        return {0.25f, 0.5f, 0.75f};
    default:
        break;
    }
    if (n < 0)
        return {};
    std::vector<float> r(static_cast<size_t>(n), 1.0f);
    if (alpha < 0.0f) {
        const std::vector<float> w = blackmanWindow(n, alpha);
        for (size_t k = 0; k < r.size(); ++k)
            r[k] *= w[k];
    }
    // Shifting by the first value makes r[0] 0, so after the running sum c0 is 0 and the curve
    // starts at exactly 0; dividing by span then makes it end at exactly 1.
    const float first = r[0];
    for (float& v : r) {
        v -= first;
        if (v < 0.0f)
            v = 0.0f;
    }
    for (size_t k = 1; k < r.size(); ++k)
        r[k] += r[k - 1];
    const float c0 = r.front();
    const float span = r.back() - c0;
    if (!(span > 0.0f)) {
        // A window that leaves nothing (alpha >= 0 is never used): a straight ramp instead.
        for (int32_t k = 0; k < n; ++k)
            r[static_cast<size_t>(k)] = static_cast<float>(k) / static_cast<float>(n - 1);
        return r;
    }
    for (float& v : r)
        v = (v - c0) / span;
    return r;
}

}  // namespace ov
