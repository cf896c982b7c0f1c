/*
 * Reference toggle filter on byte planes. `extremePass` makes one 3x3 dilation or erosion of the
 * interior and refills the one-pixel frame from its inner neighbours. `referenceToggleFilter`
 * applies the whole-number passes to separate dilated and eroded copies, and `toggled` picks per
 * pixel whichever is nearer the original. A fractional amount blends in one further pass with
 * fixed-point weights.
 */
#include "support/ToggleFilterReference.h"

#include <algorithm>
#include <cmath>

namespace ov::test {

namespace {

BytePlane extremePass(const BytePlane& in, bool dilate)
{
    BytePlane out = in;
    const int w = in.width, h = in.height;
    // Planes narrower or shorter than 3 have no interior and come back unchanged.
    if (w < 3 || h < 3)
        return out;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            // Starts from the centre value, which the 3x3 window covers anyway.
            int v = in.at(x, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    v = dilate ? std::max<int>(v, in.at(x + dx, y + dy)) : std::min<int>(v, in.at(x + dx, y + dy));
            out.at(x, y) = static_cast<std::uint8_t>(v);
        }
    // Frame: top and bottom rows from their inner neighbours, then left and right columns.
    for (int x = 0; x < w; ++x) {
        // The rows are refilled before the columns, so corners take values from the refilled rows,
        // e.g. (0, 0) ends equal to (1, 1).
        out.at(x, 0) = out.at(x, 1);
        out.at(x, h - 1) = out.at(x, h - 2);
    }
    for (int y = 0; y < h; ++y) {
        out.at(0, y) = out.at(1, y);
        out.at(w - 1, y) = out.at(w - 2, y);
    }
    return out;
}

BytePlane toggled(const BytePlane& plane, const BytePlane& dilated, const BytePlane& eroded)
{
    BytePlane out = plane;
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        // up is how far dilation raised the pixel and down how far erosion lowered it; erosion
        // wins only when the rise is strictly larger, e.g. plane 100, dilated 110, eroded 95 gives
        // 95.
        const int up = std::max(dilated.pixels[i] - plane.pixels[i], 0);
        const int down = std::max(plane.pixels[i] - eroded.pixels[i], 0);
        out.pixels[i] = up > down ? eroded.pixels[i] : dilated.pixels[i];
    }
    return out;
}

// A fixed-point multiply by a/256 with a small correction: x = 200, a = 128 gives (25600 + 100 +
// 1) >> 8 = 100.
int weighted(int x, int a) { return (x * a + x * a / 256 + 1) >> 8; }

}  // namespace

BytePlane referenceToggleFilter(const BytePlane& plane, float amount)
{
    // The negated comparison also returns a NaN amount unchanged.
    if (!(amount >= 0.01f))
        return plane;
    const float whole = std::trunc(amount);
    const float fraction = amount - whole;
    // The pass count is capped at 32; amount 2.5 gives 2 passes with fraction 0.5.
    const int passes = static_cast<int>(std::min(whole, 32.0f));
    // With no whole passes and a fraction of 0.06 or less, such as amount 0.05, nothing changes.
    if (passes <= 0 && !(fraction > 0.06f))
        return plane;

    BytePlane dilated = plane, eroded = plane;
    for (int i = 0; i < passes; ++i) {
        dilated = extremePass(dilated, true);
        eroded = extremePass(eroded, false);
    }
    BytePlane result = toggled(plane, dilated, eroded);
    if (fraction > 0.06f) {
        const BytePlane before = result;
        // The extra pass extends the already dilated and eroded planes by one step and is toggled
        // against the first result, not the original plane.
        const BytePlane again = toggled(before, extremePass(dilated, true), extremePass(eroded, false));
        // k is the blend weight in 0..255, e.g. fraction 0.5 gives 127, so the extra pass
        // contributes about half; the min caps the sum of the two rounded terms at a byte.
        const int k = static_cast<int>(fraction * 255.0f);
        for (std::size_t i = 0; i < result.pixels.size(); ++i)
            result.pixels[i] = static_cast<std::uint8_t>(
                std::min(255, weighted(before.pixels[i], 255 - k) + weighted(again.pixels[i], k)));
    }
    return result;
}

}  // namespace ov::test
