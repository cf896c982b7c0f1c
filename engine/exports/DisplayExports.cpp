// The conversions of host-format images into display pixels, plain and colour-managed.

#include <type_traits>

#include "display/ColourManagedConversion.h"
#include "display/DisplayConversion.h"
#include "ovibrevinor30.h"

namespace {

// Copies the five fields that the conversions read into a view; the reserved field is left out.
ov::HostImageView viewOf(const PSImage& image)
{
    return {image.type, image.pixels, image.rowBytes, image.width, image.height};
}

}  // namespace

extern "C" {

OV_EXPORT int32_t PSImage2QImage(const PSImage* image, uint8_t* dst, int32_t dstRowBytes, int32_t dstWidth,
                                 int32_t dstHeight, float scale)
{
    // Only the image pointer is checked here; dst, its size and scale are passed on as given, and
    // the conversion's result becomes the export's result.
    if (image == nullptr)
        return ov::kDisplayUnusableCall;
    return ov::convertToDisplay(viewOf(*image), {dst, dstRowBytes, dstWidth, dstHeight}, scale);
}

OV_EXPORT int32_t PSImageICC2QImage(const IccProfilePair* profiles, const PSImage* image, uint8_t* dst,
                                    int32_t dstRowBytes, int32_t dstWidth, int32_t dstHeight, float scale)
{
    // The profiles pointer is passed on as given, unlike image, which is checked first.
    if (image == nullptr)
        return ov::kDisplayUnusableCall;
    return ov::convertToDisplayWithProfiles(profiles, viewOf(*image), {dst, dstRowBytes, dstWidth, dstHeight}, scale);
}

}  // extern "C"

// These fail the build when an export's signature drifts from the function-pointer type that
// callers resolve it through.
static_assert(std::is_same_v<decltype(&PSImage2QImage), PSImage2QImageFunc>);
static_assert(std::is_same_v<decltype(&PSImageICC2QImage), PSImageICC2QImageFunc>);
