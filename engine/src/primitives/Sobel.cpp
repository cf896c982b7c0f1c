/*
 * Computes horizontal and vertical Sobel derivatives of an 8-bit plane as separable 3- or 5-tap
 * filters, with edge rows and columns replicated. For each output row, a vertical pass over the
 * clamped source rows fills two padded int32 rows in the caller's work: smoothed for dx and
 * differentiated for dy. A horizontal pass then applies the other kernel and narrows to int16.
 * sobelBufferSize gives the work size for a width, and sobelDerivatives picks the radius from the
 * mask size.
 */
#include "primitives/Sobel.h"

#include <algorithm>
#include <array>

#include "frame/SaturatingCast.h"
#include "primitives/WorkBuffer.h"

namespace ov {

namespace {

// The masks of radius R: the derivative and the smoothing kernel, 2R + 1 taps each.
template <int R>
struct Mask;
template <>
struct Mask<1> {
    static constexpr std::array<int32_t, 3> derivative = {-1, 0, 1};
    static constexpr std::array<int32_t, 3> smoothing = {1, 2, 1};
};
template <>
struct Mask<2> {
    static constexpr std::array<int32_t, 5> derivative = {-1, -2, 0, 2, 1};
    static constexpr std::array<int32_t, 5> smoothing = {1, 4, 6, 4, 1};
};

// Any mask size other than 5 is treated as 3.
int radiusOf(int maskSize) { return maskSize == 5 ? 2 : 1; }

int32_t clampIndex(int32_t i, int32_t size) { return std::min(std::max(i, 0), size - 1); }

template <int R>
void derivatives(PlaneView<const uint8_t> src, PlaneView<int16_t> dx, PlaneView<int16_t> dy, std::span<uint8_t> work)
{
    constexpr int kTaps = 2 * R + 1;
    using M = Mask<R>;
    const int32_t w = src.width;
    const int32_t h = src.height;
    const size_t padded = static_cast<size_t>(w) + 2 * R;
    WorkCarver carver(work);
    // The vertical pass of each column, with R replicated columns on either side: smoothed
    // (for dx) and differentiated (for dy).
    int32_t* smoothed = carver.take<int32_t>(padded) + R;
    int32_t* differentiated = carver.take<int32_t>(padded) + R;

    std::array<const uint8_t*, kTaps> rows{};
    for (int32_t y = 0; y < h; ++y) {
        for (int t = 0; t < kTaps; ++t)
            rows[t] = src.row(clampIndex(y + t - R, h));
        for (int32_t x = 0; x < w; ++x) {
            int32_t s = 0;
            int32_t d = 0;
            for (int t = 0; t < kTaps; ++t) {
                s += M::smoothing[t] * rows[t][x];
                d += M::derivative[t] * rows[t][x];
            }
            smoothed[x] = s;
            differentiated[x] = d;
        }
        // Copying the edge column's vertical sums into the R slots past each end gives the same
        // result as replicating the edge source column before filtering.
        for (int k = 1; k <= R; ++k) {
            smoothed[-k] = smoothed[0];
            differentiated[-k] = differentiated[0];
            smoothed[w - 1 + k] = smoothed[w - 1];
            differentiated[w - 1 + k] = differentiated[w - 1];
        }
        int16_t* outX = dx.row(y);
        int16_t* outY = dy.row(y);
        for (int32_t x = 0; x < w; ++x) {
            int32_t gx = 0;
            int32_t gy = 0;
            for (int t = 0; t < kTaps; ++t) {
                // The largest magnitudes are 2 * 4 * 255 = 2040 for 3 taps and 6 * 16 * 255 =
                // 24480 for 5 taps, both within int16.
                gx += M::derivative[t] * smoothed[x + t - R];
                gy += M::smoothing[t] * differentiated[x + t - R];
            }
            outX[x] = saturatingNarrow<int16_t>(gx);
            outY[x] = saturatingNarrow<int16_t>(gy);
        }
    }
}

}  // namespace

size_t sobelBufferSize(int32_t width, int maskSize) noexcept
{
    const size_t padded = static_cast<size_t>(std::max(width, 0)) + 2 * static_cast<size_t>(radiusOf(maskSize));
    // Reserves two padded int32 rows, one smoothed and one differentiated, plus alignof(int32_t)
    // bytes more.
    return 2 * padded * sizeof(int32_t) + alignof(int32_t);
}

void sobelDerivatives(PlaneView<const uint8_t> src, PlaneView<int16_t> dx, PlaneView<int16_t> dy, int maskSize,
                      std::span<uint8_t> work)
{
    // An empty plane writes nothing and leaves the work untouched.
    if (src.width <= 0 || src.height <= 0)
        return;
    if (radiusOf(maskSize) == 2)
        derivatives<2>(src, dx, dy, work);
    else
        derivatives<1>(src, dx, dy, work);
}

}  // namespace ov
