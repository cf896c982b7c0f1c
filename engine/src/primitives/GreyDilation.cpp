#include "primitives/GreyDilation.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "primitives/WorkBuffer.h"

namespace ov {

namespace {

size_t paddedSize(int32_t width, int32_t height, int32_t r) noexcept
{
    return (static_cast<size_t>(width) + 2 * static_cast<size_t>(r)) *
           (static_cast<size_t>(height) + 2 * static_cast<size_t>(r));
}

// The plane with r replicated pixels on every side, rows of w + 2r bytes, in the caller's work.
struct PaddedPlane {
    PaddedPlane(PlaneView<const uint8_t> src, int32_t r, std::span<uint8_t> work)
        : width(static_cast<size_t>(src.width) + 2 * static_cast<size_t>(r)),
          bytes(WorkCarver(work).take<uint8_t>(paddedSize(src.width, src.height, r)))
    {
        for (int32_t y = -r; y < src.height + r; ++y) {
            const uint8_t* from = src.row(std::min(std::max(y, 0), src.height - 1));
            uint8_t* to = row(y + r);
            std::memset(to, from[0], static_cast<size_t>(r));
            std::memcpy(to + r, from, static_cast<size_t>(src.width));
            std::memset(to + r + src.width, from[src.width - 1], static_cast<size_t>(r));
        }
    }

    uint8_t* row(int32_t y) const { return bytes + static_cast<size_t>(y) * width; }

    size_t width;
    uint8_t* bytes;
};

// acc = max(acc, saturate(src + e)) over one row; e > -255. Written so that the compiler
// vectorises it (max(s, d) - d is the saturating s - d), in an AVX2 and a baseline variant
// chosen at load time.
__attribute__((target_clones("avx2", "default"))) void dilateRow(const uint8_t* __restrict src, int32_t e,
                                                                 uint8_t* __restrict acc, int32_t w)
{
    if (e <= 0) {
        const auto drop = static_cast<uint8_t>(-e);
        for (int32_t x = 0; x < w; ++x) {
            const auto v = static_cast<uint8_t>(std::max(src[x], drop) - drop);
            acc[x] = std::max(acc[x], v);
        }
    } else {
        const auto headroom = static_cast<uint8_t>(255 - std::min(e, 255));
        const auto rise = static_cast<uint8_t>(255 - headroom);
        for (int32_t x = 0; x < w; ++x) {
            const auto v = static_cast<uint8_t>(std::min(src[x], headroom) + rise);
            acc[x] = std::max(acc[x], v);
        }
    }
}

}  // namespace

size_t greyDilateBufferSize(int32_t width, int32_t height, int32_t radius) noexcept
{
    return width > 0 && height > 0 && radius >= 0 ? paddedSize(width, height, radius) : 0;
}

void greyDilate(PlaneView<const uint8_t> src, PlaneView<uint8_t> dst, const StructuringElement& element,
                std::span<uint8_t> work)
{
    const int32_t w = src.width;
    const int32_t h = src.height;
    if (w <= 0 || h <= 0)
        return;
    const int32_t r = element.radius;
    const int32_t size = 2 * r + 1;
    const PaddedPlane padded(src, r, work);
    // An offset whose value is -255 or less gives 0 wherever it lands: it never raises a
    // maximum that starts at 0, the least saturated value, so it is skipped.
    struct Offset {
        int32_t i, j, value;
    };
    std::vector<Offset> offsets;
    for (int32_t j = 0; j < size; ++j)
        for (int32_t i = 0; i < size; ++i) {
            const int32_t value = element.values[static_cast<size_t>(j) * static_cast<size_t>(size) + i];
            if (value > -255)
                offsets.push_back({i, j, value});
        }
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* out = dst.row(y);
        std::memset(out, 0, static_cast<size_t>(w));
        for (const Offset& o : offsets)
            dilateRow(padded.row(y + o.j) + o.i, o.value, out, w);
    }
}

void greyDilate(PlaneView<const uint8_t> src, PlaneView<uint8_t> dst, const StructuringElement& element)
{
    const WorkBuffer work(std::max<size_t>(greyDilateBufferSize(src.width, src.height, element.radius), 1));
    greyDilate(src, dst, element, work.bytes());
}

}  // namespace ov
