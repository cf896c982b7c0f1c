/*
 * Measures how far 8-bit chroma planes stray from the neutral 128 and, when that spread is small
 * against the target, stretches their contrast in place. spreadOf gives the mean distances above
 * and below neutral, gainFor turns the spread into a gain in eighths or 0, and applyContrast
 * applies it to each sample.
 */
#include "autolevel/ChromaStretch.h"

#include <algorithm>

#include "frame/SaturatingCast.h"
#include "primitives/ScaledRounding.h"

namespace ov {

namespace {

constexpr int32_t kNeutral = 128;
constexpr int32_t kLargestGain = 120;  // 15 in eighths

// The means of max(p - 128, 0) and of max(128 - p, 0) over the plane.
struct Spread {
    double above;
    double below;
};

Spread spreadOf(PlaneView<const uint8_t> plane)
{
    int64_t above = 0;
    int64_t below = 0;
    for (int32_t y = 0; y < plane.height; ++y) {
        const uint8_t* p = plane.row(y);
        for (int32_t x = 0; x < plane.width; ++x) {
            above += std::max(p[x] - kNeutral, 0);
            below += std::max(kNeutral - p[x], 0);
        }
    }
    const double pixels = static_cast<double>(plane.width) * static_cast<double>(plane.height);
    if (!(pixels > 0.0))
        return {0.0, 0.0};
    return {static_cast<double>(above) / pixels, static_cast<double>(below) / pixels};
}

// The gain in eighths for the spread m, or 0 when the plane is left alone.
int32_t gainFor(double spread, int32_t target)
{
    const double f = static_cast<double>(target) / (spread + 1.0);
    // Worked: target 40 and spread 9 give f = 4 and k = 32, a contrast of 4; an f at or below
    // 1.12, or a NaN, leaves the plane alone.
    if (!(f > 1.12))
        return 0;
    return std::min(saturatingTrunc<int32_t>(8.0 * f), kLargestGain);
}

void applyContrast(PlaneView<uint8_t> plane, int32_t k)
{
    // With k = 32 the offset is 96, so p = 128 becomes 32 × 32 / 8 = 128 and neutral stays put;
    // here k is at least 8, because f > 1.12 makes trunc(8 f) at least 8, so the division is never
    // by zero.
    const int32_t offset = kNeutral - 1024 / k;
    for (int32_t y = 0; y < plane.height; ++y) {
        uint8_t* p = plane.row(y);
        for (int32_t x = 0; x < plane.width; ++x) {
            const int32_t shifted = std::max(p[x] - offset, 0);
            p[x] = static_cast<uint8_t>(std::min(roundedShiftHalfEven(shifted * k, 3), 255));
        }
    }
}

}  // namespace

int32_t stretchChroma(PlaneView<uint8_t> plane, int32_t target) noexcept
{
    if (target < 1)
        return 0;
    const Spread spread = spreadOf(plane);
    if (const int32_t k = gainFor(std::max(spread.above, spread.below), target))
        applyContrast(plane, k);
    return 1;
}

int32_t stretchChromaPair(PlaneView<uint8_t> cb, PlaneView<uint8_t> cr, int32_t target) noexcept
{
    if (target < 1)
        return 0;
    const double m = std::max(spreadOf(cb).above, spreadOf(cr).above);
    if (const int32_t k = gainFor(m, target)) {
        applyContrast(cb, k);
        applyContrast(cr, k);
    }
    return 1;
}

}  // namespace ov
