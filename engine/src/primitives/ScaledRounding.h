#pragma once

#include <cstdint>

namespace ov {

// v / 2^shift rounded to nearest with ties to even, for v >= 0 and shift >= 1:
// (v + 2^(shift-1) - 1 + ((v >> shift) & 1)) >> shift.
constexpr int32_t roundedShiftHalfEven(int32_t v, int shift) noexcept
{
    return (v + (int32_t(1) << (shift - 1)) - 1 + ((v >> shift) & 1)) >> shift;
}

}  // namespace ov
