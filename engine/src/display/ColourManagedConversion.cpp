/*
 * Adds ICC colour management in front of the plain display conversion. It copies the region to be
 * read into packed RGB and transforms that copy between the two profiles. The copy is then
 * converted in place of the host image.
 */
#include "display/ColourManagedConversion.h"

#include "display/DisplayConversion.h"
#include "display/IccTransform.h"
#include "display/PackedRgbCopy.h"

namespace ov {

int32_t convertToDisplayWithProfiles(const IccProfilePair* profiles, const HostImageView& image,
                                     const Pixels8u4View& dst, float scale) noexcept
{
    // A pair with neither pointer set needs no copy, so the image goes straight to the plain
    // conversion.
    if (profiles == nullptr || (profiles->srcProfile == nullptr && profiles->dstProfile == nullptr))
        return convertToDisplay(image, dst, scale);
    return runPlannedConversion(image, dst, scale, kDisplayPreparationFailure, [&](const DisplayPlan& plan) {
        PackedRgbCopy copy(image, plan.readWidth, plan.readHeight);
        const bool transformed = transformColours(*profiles, copy);
        const int32_t result = convertToDisplay(copy.view(), dst, scale);
        // The converted copy is written even when the transform failed, so dst is filled either
        // way, but the caller still sees -2.
        return transformed ? result : kDisplayProfileFailure;
    });
}

}  // namespace ov
