#include "primitives/ByteMorphology.h"

#include <algorithm>
#include <utility>

#include "primitives/WorkBuffer.h"

namespace ov {

namespace {

struct Max {
    uint8_t operator()(uint8_t a, uint8_t b) const { return std::max(a, b); }
};
struct Min {
    uint8_t operator()(uint8_t a, uint8_t b) const { return std::min(a, b); }
};

constexpr size_t kRingRows = 3;

// Separable: the extreme of three along each row into a ring of three row buffers, then the
// extreme of three buffers into the row. A row is written only once the rows below it have been
// read into the ring, so every pixel sees the values from before the pass.
template <class Extreme>
void extreme3x3Interior(PlaneView<uint8_t> plane, std::span<uint8_t> work, Extreme extreme)
{
    const int32_t w = plane.width;
    const int32_t h = plane.height;
    if (w < 3 || h < 3)
        return;
    uint8_t* above = WorkCarver(work).take<uint8_t>(morphologyBufferSize(w));
    uint8_t* middle = above + w;
    uint8_t* below = middle + w;

    auto alongRow = [&](int32_t y, uint8_t* out) {
        const uint8_t* r = plane.row(y);
        for (int32_t x = 1; x < w - 1; ++x)
            out[x] = extreme(extreme(r[x - 1], r[x]), r[x + 1]);
    };
    alongRow(0, above);
    alongRow(1, middle);
    for (int32_t y = 1; y < h - 1; ++y) {
        alongRow(y + 1, below);
        uint8_t* out = plane.row(y);
        for (int32_t x = 1; x < w - 1; ++x)
            out[x] = extreme(extreme(above[x], middle[x]), below[x]);
        std::swap(above, middle);
        std::swap(middle, below);
    }
}

}  // namespace

size_t morphologyBufferSize(int32_t width) noexcept { return width > 0 ? kRingRows * static_cast<size_t>(width) : 0; }

void dilate3x3Interior(PlaneView<uint8_t> plane, std::span<uint8_t> work) { extreme3x3Interior(plane, work, Max{}); }

void erode3x3Interior(PlaneView<uint8_t> plane, std::span<uint8_t> work) { extreme3x3Interior(plane, work, Min{}); }

}  // namespace ov
