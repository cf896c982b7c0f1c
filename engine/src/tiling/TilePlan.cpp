/*
 * Chooses the count, length and step of the tiles along one axis in one of three cases, tried in
 * order of axis length. Every tile length is rounded up to a multiple of 16. Worked case: with
 * 5000 pixels, largest tile 1280 and overlap 0.4, the count is 6 and the step is 745. The
 * remainder r is then -5, so the last tile starts at 3725 and ends 5 pixels past the axis.
 */
#include "tiling/TilePlan.h"

#include <algorithm>

#include "frame/SaturatingCast.h"

namespace ov {

namespace {

// The sum is formed in 64 bits before dividing.
int32_t roundUpTo16(int32_t v) { return static_cast<int32_t>((static_cast<int64_t>(v) + 15) / 16 * 16); }

}  // namespace

AxisTiles planTiles(int32_t length, int32_t largestTile, float overlap) noexcept
{
    const int32_t a = length;
    const int32_t b = largestTile;
    // The threshold 1.5 x largestTile is truncated to an integer before the comparison.
    if (a < saturatingTrunc<int32_t>(1.5f * static_cast<float>(b))) {
        const int32_t tile = roundUpTo16(a);
        return {1, tile, tile};
    }
    const float y = 1.0f - overlap;
    const float twoTiles = static_cast<float>(2 * static_cast<int64_t>(b)) * y;
    if (a < saturatingTrunc<int32_t>(static_cast<double>(twoTiles) * 1.5)) {
        const int32_t tile = roundUpTo16(saturatingTrunc<int32_t>(static_cast<double>(a) * 0.5 / y));
        return {2, tile, roundUpTo16(a / 2)};
    }
    const int32_t t = roundUpTo16(b);
    const float quotient = static_cast<float>(a - t) / (static_cast<float>(t) * y);
    // Adding 0.85 before truncating rounds up any fraction above 0.15; the result is raised to at
    // least 2.
    const int32_t n = std::max(saturatingTrunc<int32_t>(static_cast<double>(quotient) + 0.85) + 1, 2);
    int32_t s = (a - t) / (n - 1) + 1;
    const int64_t r = static_cast<int64_t>(a) - static_cast<int64_t>(n - 1) * s - t;
    // When n - 1 steps plus one tile still fall short of the axis, the step grows by the shortfall
    // spread over n, plus 1.
    if (r > 0)
        s = s + static_cast<int32_t>(r / n) + 1;
    // A step reaching the tile length would leave no overlap, so the step falls back to length x
    // (1 - overlap).
    if (s >= t)
        s = saturatingTrunc<int32_t>(static_cast<float>(t) * y);
    return {n, t, s};
}

}  // namespace ov
