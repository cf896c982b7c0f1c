/*
 * Converts single-channel rows between 8-bit samples and the 16-bit range ending at 32768. Each
 * row's start comes from its own row byte count, and 16-bit samples are read and written two bytes
 * at a time through loadSample and storeSample.
 */
#include "pixels/RangeConversion.h"

#include <algorithm>
#include <cstddef>

#include "primitives/SampleAccess.h"
#include "primitives/ScaledRounding.h"

namespace ov {

void convertU8toU15(const uint8_t* src, int32_t srcRowBytes, int32_t width, int32_t height, uint8_t* dst,
                    int32_t dstRowBytes) noexcept
{
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcRowBytes;
        uint8_t* d = dst + static_cast<ptrdiff_t>(y) * dstRowBytes;
        // The shift by 7 multiplies by 128; e.g. 200 becomes 25600.
        for (int32_t x = 0; x < width; ++x)
            storeSample<uint16_t>(d + ptrdiff_t{2} * x, static_cast<uint16_t>(s[x] << 7));
    }
}

void convertU15toU8(const uint8_t* src, int32_t srcRowBytes, int32_t width, int32_t height, uint8_t* dst,
                    int32_t dstRowBytes) noexcept
{
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcRowBytes;
        uint8_t* d = dst + static_cast<ptrdiff_t>(y) * dstRowBytes;
        for (int32_t x = 0; x < width; ++x) {
            const int32_t v = loadSample<uint16_t>(s + ptrdiff_t{2} * x);
            // For v = 320, 192 / 128 = 1.5 rounds to even, giving 2; for v = 192, 64 / 128 = 0.5
            // rounds to 0.
            const int32_t level = roundedShiftHalfEven(std::max(v - 128, 0), 7);
            // The clamp is needed for inputs above 32768; e.g. 65535 gives 511 before it.
            d[x] = static_cast<uint8_t>(std::min(level, 255));
        }
    }
}

}  // namespace ov
