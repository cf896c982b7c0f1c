#pragma once

#include <cstdint>

namespace ov {

// The 18 filter values of the filter exports, in argument order. Areas are in square pixels
// and lengths in pixels of the full-scale image.
struct FilterValues {
    int32_t colorSpace;  // 1: the smoothing stage works on luma and chroma; else on R, G, B
    float featureBoost;
    float smoothArea;
    float contrast;
    float brightness;
    float saturation;
    float saturationBoostInv;
    float detailStrength;
    float detailBoostInv;
    float detailArea;
    float smallDetailArea;
    float weakDetail;
    int32_t edgeFlags;  // kind 0 ... 3, + 4 for mono edges, + 1000 for inverse colour
    float edgeSmoothArea;
    float edgeStrength;
    int32_t weakEdgeLevel;
    float smallEdgeLength;
    float edgeFatten;
};

// The values for the tiles of a preview made of every dec-th pixel of the real image, with
// f = dec as a float: the four areas divided by f and again by f, the two lengths divided by
// f, and a Normal edge kind (edgeFlags exactly 0, 2, 4 or 6) drawn as its Fine twin (+1)
// when dec >= 2; every other value unchanged. dec 1 (or less) changes nothing.
FilterValues tileFilterValues(const FilterValues& values, int32_t dec) noexcept;

// The overlap fraction of neighbouring tiles: (edgeSmoothArea * 1.2 + 20) / 1024 + 256 in
// single precision, limited to 0.1 ... 0.4; 0.4 for every area that is not negative, and for
// a NaN area.
float tileOverlapFraction(float edgeSmoothArea) noexcept;

}  // namespace ov
