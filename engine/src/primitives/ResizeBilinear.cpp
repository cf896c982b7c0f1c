#include "primitives/ResizeBilinear.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "frame/ParallelRows.h"

namespace ov {

namespace {

// Interpolation weights in fixed point: 1.0 is 2^11, so a weighted sum of two weighted sums
// of 8-bit samples stays below 2^30.
constexpr int kWeightBits = 11;
constexpr uint32_t kWeightOne = uint32_t{1} << kWeightBits;
constexpr uint32_t kHalfOfProduct = uint32_t{1} << (2 * kWeightBits - 1);

// Where one destination column (or row) samples the source: between `first` and `second`,
// with `weight` (of kWeightOne) on `second`.
struct Tap {
    int32_t first;
    int32_t second;
    uint32_t weight;
};

std::vector<Tap> tapsAlong(int32_t dstLength, int32_t srcLength, double scale)
{
    std::vector<Tap> taps(static_cast<size_t>(dstLength));
    const int32_t last = srcLength - 1;
    for (int32_t i = 0; i < dstLength; ++i) {
        const double position = static_cast<double>(i) / scale;
        Tap& tap = taps[static_cast<size_t>(i)];
        if (!(position > 0.0)) {
            tap = {0, 0, 0};
        } else if (position >= static_cast<double>(last)) {
            tap = {last, last, 0};
        } else {
            const auto first = static_cast<int32_t>(position);
            const double fraction = position - static_cast<double>(first);
            tap = {first, first + 1, static_cast<uint32_t>(std::lround(fraction * kWeightOne))};
        }
    }
    return taps;
}

}  // namespace

void resizeBilinear8u4(const Pixels8u4View& src, const Pixels8u4View& dst, double scale)
{
    if (dst.width <= 0 || dst.height <= 0 || src.width <= 0 || src.height <= 0)
        return;
    const std::vector<Tap> columns = tapsAlong(dst.width, src.width, scale);
    const std::vector<Tap> rows = tapsAlong(dst.height, src.height, scale);
    parallelRows(dst.height, [&](int32_t y) noexcept {
        const Tap& rowTap = rows[static_cast<size_t>(y)];
        const uint8_t* upper = src.row(rowTap.first);
        const uint8_t* lower = src.row(rowTap.second);
        const uint32_t wy = rowTap.weight;
        uint8_t* out = dst.row(y);
        for (int32_t x = 0; x < dst.width; ++x) {
            const Tap& columnTap = columns[static_cast<size_t>(x)];
            const ptrdiff_t left = ptrdiff_t{4} * columnTap.first;
            const ptrdiff_t right = ptrdiff_t{4} * columnTap.second;
            const uint32_t wx = columnTap.weight;
            for (int c = 0; c < 4; ++c) {
                const uint32_t top = upper[left + c] * (kWeightOne - wx) + upper[right + c] * wx;
                const uint32_t bottom = lower[left + c] * (kWeightOne - wx) + lower[right + c] * wx;
                const uint32_t sum = top * (kWeightOne - wy) + bottom * wy;
                out[ptrdiff_t{4} * x + c] = static_cast<uint8_t>((sum + kHalfOfProduct) >> (2 * kWeightBits));
            }
        }
    });
}

}  // namespace ov
