/*
 * Scales each 8-bit sample by k/8 in 32-bit arithmetic, with halves to even (v = 3, k = 4 gives
 * 1.5, stored as 2) and a cap of 255.
 */
#include "primitives/GainInEighths.h"

#include <algorithm>

#include "primitives/ScaledRounding.h"

namespace ov {

void multiplyByEighths(PlaneView<uint8_t> plane, int32_t k) noexcept
{
    for (int32_t y = 0; y < plane.height; ++y) {
        uint8_t* p = plane.row(y);
        for (int32_t x = 0; x < plane.width; ++x)
            p[x] = static_cast<uint8_t>(std::min(roundedShiftHalfEven(p[x] * k, 3), 255));
    }
}

}  // namespace ov
