/*
 * Adjusts colour on three float planes. It converts them to HLS in place, applies contrast and
 * brightness to lightness (plane 1) and a gain and an optional power curve to saturation (plane
 * 2), then clamps every plane to 0 ... 1 and converts back.
 */
#include "colour/ColourStage.h"

#include <cmath>

#include "colour/PowerCurve.h"
#include "primitives/HlsConversion.h"
#include "primitives/PlaneArithmetic.h"
#include "primitives/PlaneView.h"

namespace ov {

namespace {

constexpr float kNeutralBoostTolerance = 0.0001f;

}  // namespace

// The conversions work on the planes directly; converting each pixel on its own needs no
// interleaved copy of the tile.
void planesToHls(const PlaneSet& planes) noexcept
{
    rgbToHls(roiView(*planes[0]), roiView(*planes[1]), roiView(*planes[2]));
}

void hlsToPlanes(const PlaneSet& planes) noexcept
{
    for (GIMG<float>* plane : planes)
        clampPlane(roiView(*plane), 0.0f, 1.0f);
    hlsToRgb(roiView(*planes[0]), roiView(*planes[1]), roiView(*planes[2]));
}

void adjustColour(const PlaneSet& planes, float contrast, float brightness, float saturation, float saturationBoostInv)
{
    const PlaneView<float> lightness = roiView(*planes[1]);
    const PlaneView<float> saturationPlane = roiView(*planes[2]);

    planesToHls(planes);

    // Contrast pivots around 0.5: with contrast 2 and brightness 0, lightness 0.7 becomes (0.7 −
    // 0.5) × 2 + 0.5 = 0.9.
    subtractC(lightness, 0.5f);
    multiplyC(lightness, contrast);
    addC(lightness, brightness + 0.5f);

    multiplyC(saturationPlane, saturation);

    if (std::fabs(saturationBoostInv - 1.0f) > kNeutralBoostTolerance)
        applyPowerCurve(saturationPlane, saturationBoostInv);

    hlsToPlanes(planes);
}

}  // namespace ov
