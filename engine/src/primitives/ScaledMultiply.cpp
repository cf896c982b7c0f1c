/*
 * Multiplies 8- and 16-bit planes by a constant, or two byte planes together, then divides by
 * 2^shift with halves to even and saturates. Byte planes with c up to 65535 and shift up to 30
 * take a 32-bit loop. Every other constant multiply goes through multiplyConstant, which uses a
 * 64-bit product and rounding symmetric in sign.
 */
#include "primitives/ScaledMultiply.h"

#include "frame/SaturatingCast.h"
#include "primitives/ScaledRounding.h"

namespace ov {

namespace {

// v / 2^shift rounded half to even, for either sign (the rounding is symmetric).
int32_t roundedShift(int64_t v, int shift)
{
    const int64_t magnitude = v < 0 ? -v : v;
    const int64_t half = int64_t(1) << (shift - 1);
    // The magnitude is rounded and its sign restored, e.g. v = -12, shift 3: magnitude 12, (12 + 3
    // + 1) >> 3 = 2, giving -2 for -1.5.
    const int64_t rounded = (magnitude + half - 1 + ((magnitude >> shift) & 1)) >> shift;
    return saturatingNarrow<int32_t>(v < 0 ? -rounded : rounded);
}

template <class T>
void multiplyConstant(PlaneView<T> plane, int32_t c, int shift)
{
    for (int32_t y = 0; y < plane.height; ++y) {
        T* p = plane.row(y);
        for (int32_t x = 0; x < plane.width; ++x)
            p[x] = saturatingNarrow<T>(roundedShift(static_cast<int64_t>(p[x]) * c, shift));
    }
}

}  // namespace

void multiplyCScaled(PlaneView<uint8_t> plane, int32_t c, int shift) noexcept
{
    // The common case in 32 bits: 255 * 65535 + 2^29 stays below 2^31.
    if (c >= 0 && c <= 65535 && shift <= 30) {
        for (int32_t y = 0; y < plane.height; ++y) {
            uint8_t* p = plane.row(y);
            for (int32_t x = 0; x < plane.width; ++x)
                p[x] = saturatingNarrow<uint8_t>(roundedShiftHalfEven(p[x] * c, shift));
        }
        return;
    }
    multiplyConstant(plane, c, shift);
}

void multiplyCScaled(PlaneView<int16_t> plane, int32_t c, int shift) noexcept { multiplyConstant(plane, c, shift); }

void multiplyScaled(PlaneView<const uint8_t> src, PlaneView<uint8_t> dst, int shift) noexcept
{
    for (int32_t y = 0; y < dst.height; ++y) {
        const uint8_t* s = src.row(y);
        uint8_t* d = dst.row(y);
        // Both factors are at most 255, so the product of at most 65025 fits the 32-bit rounding
        // helper.
        for (int32_t x = 0; x < dst.width; ++x)
            d[x] = saturatingNarrow<uint8_t>(roundedShiftHalfEven(s[x] * d[x], shift));
    }
}

}  // namespace ov
