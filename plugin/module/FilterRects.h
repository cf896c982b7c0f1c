// The rectangles of the filter record, in 32-bit coordinates when the host offers
// big documents and the module uses them, else in the host's 16-bit fields.
// GetFilterRect, SetInRect, SetOutRect and SetMaskRect follow the host's names.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "hostapi/HostApi.h"

namespace ov::plugin {

inline constexpr VRect kEmptyRect{0, 0, 0, 0};

// The width and height of a rectangle, each clamped to 0 .. INT32_MAX: a rectangle with
// negative extent is empty, and no extent of 32-bit coordinates wraps around.
struct RectSize {
    std::int32_t width;
    std::int32_t height;
};

constexpr RectSize rectSize(const VRect& r)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int64_t w = std::int64_t(r.right) - r.left;
    const std::int64_t h = std::int64_t(r.bottom) - r.top;
    return {std::int32_t(std::clamp<std::int64_t>(w, 0, kMax)), std::int32_t(std::clamp<std::int64_t>(h, 0, kMax))};
}

VRect GetFilterRect();
// Each writes the 32-bit field when in use, and always the 16-bit field (truncated).
void SetInRect(const VRect& r);
void SetOutRect(const VRect& r);
void SetMaskRect(const VRect& r);

}  // namespace ov::plugin
