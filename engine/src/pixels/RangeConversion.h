#pragma once

#include <cstdint>

namespace ov {

// Single-channel conversions between 8 bits and the host's 16-bit range 0 ... 32768. Rows lie
// at the given row byte counts; samples may lie at any byte address. Width or height 0 (or
// less) converts nothing. Source and destination must not overlap.

// v becomes 128 v (0 ... 32640; 255 becomes 32640, not 32768).
void convertU8toU15(const uint8_t* src, int32_t srcRowBytes, int32_t width, int32_t height, uint8_t* dst,
                    int32_t dstRowBytes) noexcept;

// v becomes max(v - 128, 0) / 128 rounded to nearest with ties to even, at most 255:
// 0 ... 192 give 0, 193 ... 319 give 1, 320 gives 2, 32768 and above give 255.
void convertU15toU8(const uint8_t* src, int32_t srcRowBytes, int32_t width, int32_t height, uint8_t* dst,
                    int32_t dstRowBytes) noexcept;

}  // namespace ov
