/*
 * Converts a host image to display pixels, either 1:1 into the destination's top-left corner or
 * through a full-size BGRA intermediate that is resampled bilinearly to the destination.
 * planDisplayConversion checks the call and sizes the region before any pixel is touched.
 * runPlannedConversion turns that plan and any exception into the result code.
 */
#include "display/DisplayConversion.h"

#include <algorithm>

#include "display/BgraPacking.h"
#include "image/Img.h"
#include "pixels/PixelType.h"
#include "primitives/ResizeBilinear.h"

namespace ov {

namespace {

// The full-size intermediate image of a resize.
using BgraImage = IMG<uint8_t, 4>;

// Widening to ptrdiff_t before the multiply keeps width x bytes per pixel from overflowing
// int32_t.
bool holdsRow(ptrdiff_t rowBytes, int32_t width, int32_t bytesPerPixel)
{
    return rowBytes >= static_cast<ptrdiff_t>(width) * bytesPerPixel;
}

}  // namespace

bool displayNeedsResize(float scale) noexcept
{
    // Comparing in double uses 1.01 and 0.99 exactly, so a float scale just above 1.01f still
    // counts by its true value.
    const double s = scale;
    return s > 1.01 || s < 0.99;
}

std::optional<DisplayPlan> planDisplayConversion(const HostImageView& image, const Pixels8u4View& dst,
                                                 float scale) noexcept
{
    if (psChannelCount(image.type) != 3 || !(scale > 0.0f))
        return std::nullopt;
    DisplayPlan plan{};
    plan.resize = displayNeedsResize(scale);
    // Negative sizes count as 0 and so yield an empty plan, not a negative read.
    const int32_t width = std::max(image.width, 0);
    const int32_t height = std::max(image.height, 0);
    const int32_t dstWidth = std::max(dst.width, 0);
    const int32_t dstHeight = std::max(dst.height, 0);
    // For an 800-pixel image and a 500-pixel destination without resize, 500 columns are read.
    // With resize all 800 are read and dst is filled completely.
    plan.readWidth = plan.resize ? width : std::min(width, dstWidth);
    plan.readHeight = plan.resize ? height : std::min(height, dstHeight);
    const int32_t writtenWidth = plan.resize ? dstWidth : plan.readWidth;
    const int32_t writtenHeight = plan.resize ? dstHeight : plan.readHeight;
    // Emptiness is decided before the buffer checks, so null buffers with nothing to convert still
    // give 1.
    plan.empty = plan.readWidth == 0 || plan.readHeight == 0 || writtenWidth == 0 || writtenHeight == 0;
    if (plan.empty)
        return plan;
    if (image.pixels == nullptr || !holdsRow(image.rowBytes, plan.readWidth, psBytesPerPixel(image.type)))
        return std::nullopt;
    if (dst.data == nullptr || !holdsRow(dst.step, writtenWidth, 4))
        return std::nullopt;
    return plan;
}

int32_t convertToDisplay(const HostImageView& image, const Pixels8u4View& dst, float scale) noexcept
{
    return runPlannedConversion(image, dst, scale, kDisplayConversionFailure, [&](const DisplayPlan& plan) {
        if (!plan.resize) {
            packBgra(image, {dst.data, dst.step, plan.readWidth, plan.readHeight});
        } else {
            // The intermediate holds the whole packed image; its allocation is the throw that
            // becomes -1001.
            BgraImage full(plan.readWidth, plan.readHeight);
            const Pixels8u4View fullView{full.buffer, full.step, full.width, full.height};
            packBgra(image, fullView);
            resizeBilinear8u4(fullView, dst, scale);
        }
        return kDisplayDone;
    });
}

}  // namespace ov
