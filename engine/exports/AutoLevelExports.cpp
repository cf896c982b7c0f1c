// The automatic gain and YCbCr views of interleaved 8-bit RGB previews.

#include <type_traits>

#include "autolevel/PreviewAutoLevel.h"
#include "autolevel/Rgb8Image.h"
#include "autolevel/YCbCrAutoLevel.h"
#include "frame/ExportBoundary.h"
#include "ovibrevinor30.h"

namespace {

// Returned before exportBoundary runs when the image fails the usability check.
constexpr int32_t kUnusableImage = -3;

}  // namespace

extern "C" {

OV_EXPORT int32_t ovPreviewAutoLevel(uint8_t* rgb, int32_t rowBytes, int32_t width, int32_t height, float target)
{
    const ov::Rgb8Image image{rgb, rowBytes, width, height};
    if (!ov::isUsableRgb8Image(image))
        return kUnusableImage;
    // Auto-levels the image in place and reports 1 when the call completes.
    return ov::exportBoundary([&] {
        ov::previewAutoLevel(image, target);
        return 1;
    });
}

OV_EXPORT int32_t ovRGB2YCbCrAutoLevel(uint8_t* rgb, int32_t rowBytes, int32_t width, int32_t height, int32_t mode,
                                       int32_t target)
{
    const ov::Rgb8Image image{rgb, rowBytes, width, height};
    if (!ov::isUsableRgb8Image(image))
        return kUnusableImage;
    // Passes on the result of rgbToYCbCrAutoLevel unchanged.
    return ov::exportBoundary([&] { return ov::rgbToYCbCrAutoLevel(image, mode, target); });
}

}  // extern "C"

// Compilation fails if an exported signature drifts from the function-pointer type declared for
// it.
static_assert(std::is_same_v<decltype(&ovPreviewAutoLevel), OvPreviewAutoLevelFunc>);
static_assert(std::is_same_v<decltype(&ovRGB2YCbCrAutoLevel), OvRGB2YCbCrAutoLevelFunc>);
