#pragma once

#include <cstdint>

#include "primitives/PlaneView.h"

namespace ov {

// Contrast steps on 8-bit chroma planes (neutral at 128), with a gain in eighths chosen from
// how far the plane strays from neutral. With m the spread (below) and f = target / (m + 1),
// when f > 1.12 the gain is k = min(trunc(8 f), 120) and every sample p becomes
// min(255, max(p - (128 - 1024 / k), 0) * k / 8 rounded with halves to even): a contrast of
// k / 8 around a centre at or just below 128. Both return 0 without doing anything when the
// target is below 1, else 1.

// m = the larger of the means of max(p - 128, 0) and of max(128 - p, 0) over the plane.
int32_t stretchChroma(PlaneView<uint8_t> plane, int32_t target) noexcept;

// m = the larger of the means of max(Cb - 128, 0) and of max(Cr - 128, 0); the same gain is
// applied to both planes.
int32_t stretchChromaPair(PlaneView<uint8_t> cb, PlaneView<uint8_t> cr, int32_t target) noexcept;

}  // namespace ov
