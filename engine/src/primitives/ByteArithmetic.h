#pragma once

#include <cstdint>

#include "primitives/PlaneView.h"

namespace ov {

// Whole-region operations on 8-bit planes; saturating where a result could leave 0 ... 255.
// Regions given together have the same size.

// The largest sample of the region; 0 for an empty region.
uint8_t maximumOf(PlaneView<const uint8_t> plane) noexcept;

// p = max(p - c, 0), in place.
void subtractC(PlaneView<uint8_t> plane, uint8_t c) noexcept;

// p = min(p + c, 255), in place.
void addC(PlaneView<uint8_t> plane, uint8_t c) noexcept;

// dst = max(dst - src, 0).
void subtractPlane(PlaneView<const uint8_t> src, PlaneView<uint8_t> dst) noexcept;

// dst = 255 - src.
void complement(PlaneView<const uint8_t> src, PlaneView<uint8_t> dst) noexcept;

// For every pixel of `plane`, lying between its dilated value d and eroded value e: the one of
// the two that is nearer, d on a tie. The distances are max(d - p, 0) and max(p - e, 0).
void takeNearerExtreme(PlaneView<const uint8_t> dilated, PlaneView<const uint8_t> eroded,
                       PlaneView<uint8_t> plane) noexcept;

// Constant-alpha additive composition: dst = min(255, w(src, srcAlpha) + w(dst, dstAlpha)) with
// w(x, a) = (x * a + (x * a) / 256 + 1) >> 8, about x * a / 255. Alphas are 0 ... 255.
void addWeighted(PlaneView<const uint8_t> src, uint32_t srcAlpha, PlaneView<uint8_t> dst, uint32_t dstAlpha) noexcept;

}  // namespace ov
