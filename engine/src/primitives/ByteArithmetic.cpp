/*
 * Implements the 8-bit region operations as per-sample lambdas run by the PlaneLoops helpers.
 * transformSamples handles in-place work on one plane, combineSamples handles work that reads a
 * source and writes the destination, and reduceSamples finds the maximum. takeNearerExtreme has
 * its own row loop because it reads three planes.
 */
#include "primitives/ByteArithmetic.h"

#include <algorithm>

#include "primitives/PlaneLoops.h"

namespace ov {

namespace {

void combine(PlaneView<const uint8_t> src, PlaneView<uint8_t> dst, auto op) noexcept { combineSamples(src, dst, op); }

void transform(PlaneView<uint8_t> plane, auto op) noexcept { transformSamples(plane, op); }

constexpr uint32_t weighted(uint32_t x, uint32_t a) noexcept
{
    const uint32_t product = x * a;
    // Approximates x * a / 255 using 1/255 ≈ (1 + 1/256) / 256. For example, x = a = 255 gives
    // 65025 + 254 + 1 = 65280, and 65280 >> 8 = 255.
    return (product + (product >> 8) + 1) >> 8;
}

}  // namespace

uint8_t maximumOf(PlaneView<const uint8_t> plane) noexcept
{
    return reduceSamples(plane, uint8_t{0}, [](uint8_t m, uint8_t p) { return std::max(m, p); });
}

void subtractC(PlaneView<uint8_t> plane, uint8_t c) noexcept
{
    // The comparison comes before the subtraction, so the result never wraps below 0.
    transform(plane, [c](uint8_t p) { return static_cast<uint8_t>(p > c ? p - c : 0); });
}

void addC(PlaneView<uint8_t> plane, uint8_t c) noexcept
{
    // p + c is computed in int, so it can reach 510 before the clamp.
    transform(plane, [c](uint8_t p) { return static_cast<uint8_t>(std::min(p + c, 255)); });
}

void subtractPlane(PlaneView<const uint8_t> src, PlaneView<uint8_t> dst) noexcept
{
    combine(src, dst, [](uint8_t s, uint8_t d) { return static_cast<uint8_t>(d > s ? d - s : 0); });
}

void complement(PlaneView<const uint8_t> src, PlaneView<uint8_t> dst) noexcept
{
    combine(src, dst, [](uint8_t s, uint8_t) { return static_cast<uint8_t>(255 - s); });
}

void takeNearerExtreme(PlaneView<const uint8_t> dilated, PlaneView<const uint8_t> eroded,
                       PlaneView<uint8_t> plane) noexcept
{
    for (int32_t y = 0; y < plane.height; ++y) {
        const uint8_t* d = dilated.row(y);
        const uint8_t* e = eroded.row(y);
        uint8_t* p = plane.row(y);
        for (int32_t x = 0; x < plane.width; ++x) {
            // The differences are taken in int, so a pixel above d, or below e, gives a distance
            // of 0 instead of wrapping.
            const int up = std::max(d[x] - p[x], 0);
            const int down = std::max(p[x] - e[x], 0);
            // On a tie d is kept, because only a strictly larger up selects e.
            p[x] = up > down ? e[x] : d[x];
        }
    }
}

void addWeighted(PlaneView<const uint8_t> src, uint32_t srcAlpha, PlaneView<uint8_t> dst, uint32_t dstAlpha) noexcept
{
    combine(src, dst, [srcAlpha, dstAlpha](uint8_t s, uint8_t d) {
        // Each weighted term is at most 255 for alphas up to 255, so the sum fits and only the
        // clamp to 255 is needed.
        return static_cast<uint8_t>(std::min<uint32_t>(255, weighted(s, srcAlpha) + weighted(d, dstAlpha)));
    });
}

}  // namespace ov
