/*
 * Replaces an interleaved 8-bit RGB image by one view of its BT.601 YCbCr form. YCbCrPlanes
 * allocates three full-size planes and converts the image into them. The chosen plane is then
 * written back as grey, or for the chroma view, converted back to RGB over a luma fixed at 128.
 * The gain and contrast steps run only when target exceeds 1.
 */
#include "autolevel/YCbCrAutoLevel.h"

#include <algorithm>

#include "autolevel/ChromaStretch.h"
#include "autolevel/PreviewAutoLevel.h"
#include "image/Img.h"
#include "primitives/YCbCrConversion.h"

namespace ov {

namespace {

struct YCbCrPlanes {
    explicit YCbCrPlanes(const Rgb8Image& image)
        : y(image.width, image.height), cb(image.width, image.height), cr(image.width, image.height)
    {
        rgbToYCbCr601(image.data, image.rowBytes, roiView(y), roiView(cb), roiView(cr));
    }
    GIMG<uint8_t> y, cb, cr;
};

// The plane as grey: its sample in all three channels of every pixel.
void showAsGrey(const GIMG<uint8_t>& plane, const Rgb8Image& image)
{
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* in = plane.row(y);
        uint8_t* out = image.row(y);
        for (int32_t x = 0; x < image.width; ++x, out += 3)
            out[0] = out[1] = out[2] = in[x];
    }
}

void fill(GIMG<uint8_t>& plane, uint8_t value)
{
    for (int32_t y = 0; y < plane.roiHeight; ++y)
        std::fill(plane.row(y), plane.row(y) + plane.roiWidth, value);
}

}  // namespace

int32_t rgbToYCbCrAutoLevel(const Rgb8Image& image, int32_t mode, int32_t target)
{
    // The range check comes before the cast, so an unknown mode returns 0 before any plane is
    // allocated or any pixel is changed.
    if (mode < static_cast<int32_t>(YCbCrView::Rgb) || mode > static_cast<int32_t>(YCbCrView::RedDiff))
        return 0;
    const auto view = static_cast<YCbCrView>(mode);
    // A target of 1 or less leaves the levels as they are, although the chroma steps themselves
    // would accept a target of 1.
    const bool level = target > 1;
    if (view == YCbCrView::Rgb) {
        if (level)
            previewAutoLevel(image, static_cast<float>(target));
        return 1;
    }
    YCbCrPlanes planes(image);
    switch (view) {
    case YCbCrView::Luma:
        showAsGrey(planes.y, image);
        // The gain runs on the grey result, so all three channels get the same factor.
        if (level)
            previewAutoLevel(image, static_cast<float>(target));
        break;
    case YCbCrView::Chroma:
        fill(planes.y, 128);
        if (level)
            stretchChromaPair(roiView(planes.cb), roiView(planes.cr), target);
        yCbCrToRgb601(roiView(planes.y), roiView(planes.cb), roiView(planes.cr), image.data, image.rowBytes);
        break;
    case YCbCrView::BlueDiff:
        if (level)
            stretchChroma(roiView(planes.cb), target);
        showAsGrey(planes.cb, image);
        break;
    case YCbCrView::RedDiff:
        if (level)
            stretchChroma(roiView(planes.cr), target);
        showAsGrey(planes.cr, image);
        break;
    case YCbCrView::Rgb:
        break;
    }
    return 1;
}

}  // namespace ov
