/*
 * Runs two per-sample passes over signed 16-bit derivative planes on the calling thread. One folds
 * |dx| into an accumulator plane with optional rounded scaling. The other narrows shorts to bytes.
 */
#include "primitives/GradientArithmetic.h"

#include <cstdlib>

#include "frame/SaturatingCast.h"
#include "primitives/ScaledRounding.h"

namespace ov {

void absSumScaled(PlaneView<const int16_t> dx, PlaneView<int16_t> sum, int shift) noexcept
{
    for (int32_t y = 0; y < sum.height; ++y) {
        const int16_t* a = dx.row(y);
        int16_t* b = sum.row(y);
        for (int32_t x = 0; x < sum.width; ++x) {
            const int32_t total = std::abs(static_cast<int32_t>(a[x])) + std::abs(static_cast<int32_t>(b[x]));
            // Shift 0 skips the rounding step, because roundedShiftHalfEven needs shift >= 1.
            b[x] = saturatingNarrow<int16_t>(shift > 0 ? roundedShiftHalfEven(total, shift) : total);
        }
    }
}

void shortsToBytes(PlaneView<const int16_t> src, PlaneView<uint8_t> dst) noexcept
{
    for (int32_t y = 0; y < dst.height; ++y) {
        const int16_t* s = src.row(y);
        uint8_t* d = dst.row(y);
        for (int32_t x = 0; x < dst.width; ++x)
            d[x] = saturatingNarrow<uint8_t>(s[x]);
    }
}

}  // namespace ov
