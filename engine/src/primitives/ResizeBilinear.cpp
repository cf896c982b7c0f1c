#include "primitives/ResizeBilinear.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "frame/ParallelRows.h"
#include "frame/PerThread.h"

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

// A source row interpolated across: for every destination column and channel, the two
// neighbouring samples weighted by the column's tap, before the vertical weights (below 2^19).
void expandRow(const uint8_t* source, const std::vector<Tap>& columns, uint32_t* expanded) noexcept
{
    const size_t width = columns.size();
    for (size_t x = 0; x < width; ++x) {
        const Tap& tap = columns[x];
        const uint8_t* left = source + ptrdiff_t{4} * tap.first;
        const uint8_t* right = source + ptrdiff_t{4} * tap.second;
        const uint32_t wx = tap.weight;
        for (size_t c = 0; c < 4; ++c)
            expanded[4 * x + c] = left[c] * (kWeightOne - wx) + right[c] * wx;
    }
}

// The vertical step of one destination row from the expanded rows above and below it.
void blendRows(const uint32_t* upper, const uint32_t* lower, uint32_t wy, size_t samples, uint8_t* out) noexcept
{
    const uint32_t wu = kWeightOne - wy;
    for (size_t i = 0; i < samples; ++i)
        out[i] = static_cast<uint8_t>((upper[i] * wu + lower[i] * wy + kHalfOfProduct) >> (2 * kWeightBits));
}

// The last two expanded source rows of one thread. Neighbouring destination rows mostly sample
// the same pair of source rows, so an enlargement expands each source row about once per thread.
class ExpandedRows {
public:
    explicit ExpandedRows(size_t samples) : samples_(samples), rows_(2 * samples) {}

    // The expansion of source row s; the one of keep, if held, stays valid.
    const uint32_t* of(int32_t s, int32_t keep, const Pixels8u4View& src, const std::vector<Tap>& columns) noexcept
    {
        for (size_t i = 0; i < 2; ++i) {
            if (sourceRow_[i] == s)
                return slot(i);
        }
        const size_t i = sourceRow_[0] == keep ? 1 : 0;
        sourceRow_[i] = s;
        expandRow(src.row(s), columns, slot(i));
        return slot(i);
    }

private:
    uint32_t* slot(size_t i) noexcept { return rows_.data() + i * samples_; }

    size_t samples_;
    std::vector<uint32_t> rows_;
    int32_t sourceRow_[2] = {-1, -1};
};

}  // namespace

void resizeBilinear8u4(const Pixels8u4View& src, const Pixels8u4View& dst, double scale)
{
    if (dst.width <= 0 || dst.height <= 0 || src.width <= 0 || src.height <= 0)
        return;
    const std::vector<Tap> columns = tapsAlong(dst.width, src.width, scale);
    const std::vector<Tap> rows = tapsAlong(dst.height, src.height, scale);
    const size_t samples = size_t{4} * static_cast<size_t>(dst.width);
    PerThread<ExpandedRows> expanded(ExpandedRows{samples});
    parallelRows(dst.height, [&](int32_t y) noexcept {
        const Tap& rowTap = rows[static_cast<size_t>(y)];
        ExpandedRows& mine = expanded.ofThisThread();
        const uint32_t* upper = mine.of(rowTap.first, rowTap.second, src, columns);
        const uint32_t* lower = mine.of(rowTap.second, rowTap.first, src, columns);
        blendRows(upper, lower, rowTap.weight, samples, dst.row(y));
    });
}

}  // namespace ov
