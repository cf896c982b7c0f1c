/*
 * Runs one float plane through the smoothing stage using the reference filters. Values are
 * quantised to bytes and optionally toggled. Then, over three doubling area scales, bright
 * features below each size are removed, and dark ones are removed by complementing around the same
 * step. Finally the bytes are scaled back to floats.
 */
#include "support/SmoothPlaneReference.h"

#include "support/AreaOpeningReference.h"
#include "support/BytePlane.h"
#include "support/ToggleFilterReference.h"

#include <algorithm>
#include <cmath>

namespace ov::test {

namespace {

BytePlane withoutBrightFeatures(BytePlane plane, int threshold)
{
    // Subtracting the minimum makes the darkest level 0, matching the zeros referenceAreaFilter
    // gives unraised pixels; adding it back restores the offset, e.g. values 50..90 become 0..40
    // and then 50..90 again outside removed features.
    const int minimum = *std::min_element(plane.pixels.begin(), plane.pixels.end());
    for (auto& v : plane.pixels)
        v = static_cast<std::uint8_t>(v - minimum);
    // A threshold of 0 or 1 would keep every component, so the filter is skipped.
    if (threshold > 1)
        plane.pixels = referenceAreaFilter(plane.pixels, plane.width, plane.height, threshold);
    for (auto& v : plane.pixels)
        v = static_cast<std::uint8_t>(std::min(v + minimum, 255));
    return plane;
}

BytePlane complemented(BytePlane plane)
{
    for (auto& v : plane.pixels)
        v = static_cast<std::uint8_t>(255 - v);
    return plane;
}

}  // namespace

std::vector<float> referenceSmoothPlane(const std::vector<float>& plane, int width, int height, float featureBoost,
                                        int area)
{
    BytePlane bytes{width, height, std::vector<std::uint8_t>(plane.size())};
    for (std::size_t i = 0; i < plane.size(); ++i) {
        // 1.0 maps to 255.5, which nearbyint rounds to 256 under ties to even, and the clamp then
        // brings it to 255.
        const float scaled = plane[i] * 255.5f;
        bytes.pixels[i] = static_cast<std::uint8_t>(std::clamp(std::nearbyint(scaled), 0.0f, 255.0f));
    }
    if (featureBoost > 0.01f)
        bytes = referenceToggleFilter(bytes, featureBoost);

    // With area 10 the scales are 2.5, 5 and 10, giving thresholds 2, 5 and 10; scales of 1 or
    // less are skipped.
    float scale = static_cast<float>(area / 4.0);
    for (int step = 0; step < 3; ++step) {
        if (!(scale > 1.0f))
            continue;
        const int threshold = static_cast<int>(scale + 0.49f);
        bytes = withoutBrightFeatures(bytes, threshold);
        // Complementing, removing bright features and complementing back removes dark features of
        // the same size.
        bytes = complemented(withoutBrightFeatures(complemented(bytes), threshold));
        scale *= 2.0f;
    }

    std::vector<float> out(plane.size());
    for (std::size_t i = 0; i < plane.size(); ++i)
        out[i] = static_cast<float>(bytes.pixels[i]) * 0.0039138943f;
    return out;
}

}  // namespace ov::test
