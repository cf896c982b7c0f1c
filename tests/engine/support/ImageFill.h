/*
 * Copies between tightly packed test data (BytePlane or float vectors) and the engine's GIMG
 * images row by row. Each row is copied separately because image rows sit at the image's own step.
 */
#pragma once

#include "image/Img.h"
#include "support/BytePlane.h"

#include <algorithm>
#include <vector>

namespace ov::test {

// Copies between packed test planes and the engine's images (rows at the image's step).
inline GIMG<std::uint8_t>* fill(GIMG<std::uint8_t>& image, const BytePlane& plane)
{
    // Copies plane.height rows of plane.width bytes, so the image must be at least that large; the
    // image itself is returned for passing straight on.
    for (int y = 0; y < plane.height; ++y)
        std::copy_n(plane.pixels.begin() + static_cast<std::ptrdiff_t>(y) * plane.width, plane.width, image.row(y));
    return &image;
}

inline BytePlane contentsOf(const GIMG<std::uint8_t>& image)
{
    // The size comes from the image's roi, so only the roi is read back.
    BytePlane plane{image.roiWidth, image.roiHeight, {}};
    for (int y = 0; y < plane.height; ++y)
        plane.pixels.insert(plane.pixels.end(), image.row(y), image.row(y) + plane.width);
    return plane;
}

inline void fill(GIMG<float>& image, const std::vector<float>& values)
{
    // values must hold roiWidth x roiHeight floats in row order.
    for (int y = 0; y < image.roiHeight; ++y)
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(y) * image.roiWidth, image.roiWidth, image.row(y));
}

inline std::vector<float> contentsOf(const GIMG<float>& image)
{
    std::vector<float> values;
    for (int y = 0; y < image.roiHeight; ++y)
        values.insert(values.end(), image.row(y), image.row(y) + image.roiWidth);
    return values;
}

}  // namespace ov::test
