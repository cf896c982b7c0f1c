// The memory the module asks of the host in Prepare, for n = the filter rectangle's
// pixel count: maxSpace at most 2n, bufferSpace 5n. Computed in 64 bits and clamped
// to the host's signed 32-bit fields, so big documents never wrap around.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "FilterRects.h"
#include "hostapi/HostApi.h"

namespace ov::plugin {

struct PrepareSpace {
    std::int32_t imageSize;  // n, clamped
    std::int32_t maxSpace;
    std::int32_t bufferSpace;
};

constexpr std::int32_t clampToInt32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::int32_t>::max()));
}

constexpr PrepareSpace prepareSpace(const VRect& filterRect, std::int32_t hostMaxSpace)
{
    const RectSize size = rectSize(filterRect);
    const std::uint64_t pixels = std::uint64_t(size.width) * std::uint64_t(size.height);
    const std::int64_t n = std::int64_t(std::min<std::uint64_t>(pixels, std::numeric_limits<std::int32_t>::max()));
    const std::int32_t twoN = clampToInt32(2 * n);
    return {std::int32_t(n), hostMaxSpace > twoN ? twoN : hostMaxSpace, clampToInt32(5 * n)};
}

}  // namespace ov::plugin
