/*
 * Scales filter values to a preview made of every dec-th pixel, and gives the overlap fraction
 * between neighbouring tiles.
 */
#include "pipeline/FilterValues.h"

#include <algorithm>

namespace ov {

OvFilterValues tileFilterValues(const OvFilterValues& values, int32_t dec) noexcept
{
    if (dec < 2)
        return values;
    const auto f = static_cast<float>(dec);
    OvFilterValues tile = values;
    // Areas shrink with the square of the scale: dec 4 turns smoothArea 32 into 2.
    for (float* area : {&tile.smoothArea, &tile.detailArea, &tile.smallDetailArea, &tile.edgeSmoothArea})
        *area = *area / f / f;
    for (float* length : {&tile.smallEdgeLength, &tile.edgeFatten})
        *length = *length / f;
    const int32_t flags = values.edgeFlags;
    // Each even Normal kind becomes its odd Fine twin.
    if (flags == 0 || flags == 2 || flags == 4 || flags == 6)
        tile.edgeFlags = flags + 1;
    return tile;
}

float tileOverlapFraction(float edgeSmoothArea) noexcept
{
    constexpr float kLeast = 0.1f;
    constexpr float kMost = 0.4f;
    const float x = (edgeSmoothArea * 1.2f + 20.0f) / 1024.0f + 256.0f;
    // NaN fails every comparison, so std::clamp would let it through.
    if (x != x)
        return kMost;
    return std::clamp(x, kLeast, kMost);
}

}  // namespace ov
