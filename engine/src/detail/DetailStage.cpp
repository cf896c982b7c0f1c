/*
 * Turns a luminance plane into a signed detail plane. The plane is scaled to bytes, and area
 * filters separate the bright and the dark features of the chosen size band as contrast planes.
 * The two contrasts are combined around a mid-grey of 128 in one byte plane, then widened back to
 * float, centred on 0 and scaled. All byte planes come from the caller's WorkPlanes. The area
 * filter keeps its memory in the shared scratch.
 */
#include "detail/DetailStage.h"

#include <cmath>

#include "colour/PowerCurve.h"
#include "filters/FeatureRemoval.h"
#include "frame/SaturatingCast.h"
#include "primitives/ByteArithmetic.h"
#include "primitives/ChannelConversion.h"
#include "primitives/PlaneArithmetic.h"
#include "primitives/PlaneCopy.h"
#include "primitives/PlaneView.h"
#include "primitives/ScaledMultiply.h"

namespace ov {

namespace {

// 255.5 is used both to scale into bytes and to divide detailStrength, so a strength of 1 maps one
// byte step of detail back to the plane's own unit.
constexpr float kToBytes = 255.5f;
constexpr float kLeastWeakDetail = 0.01f;
constexpr float kNeutralBoostTolerance = 0.0001f;
constexpr uint8_t kMidGrey = 128;

void copyBytes(const GIMG<uint8_t>& src, GIMG<uint8_t>& dst) { copyPlane<uint8_t>(roiView(src), roiView(dst)); }

// The contrast of the features of `plane` whose area lies in [small, large) against their
// surroundings, into `contrast`; `plane` keeps the features of `large` pixels and more.
void bandOfFeatures(GIMG<uint8_t>& plane, GIMG<uint8_t>& contrast, int32_t small, int32_t large,
                    AreaFilterScratch& scratch)
{
    removeBrightFeatures(plane, small, scratch);
    copyBytes(plane, contrast);
    removeBrightFeatures(plane, large, scratch);
    subtractPlane(roiView(plane), roiView(contrast));
}

}  // namespace

void removeWeakDetails(GIMG<uint8_t>& contrast, float w)
{
    // For w = 0.5: 64 is taken off each contrast, gain = 16 / 0.5001 ≈ 31.99 gives k = 31, and a
    // contrast of 100 becomes 36 x 31 / 16 ≈ 70.
    subtractC(roiView(contrast), saturatingTrunc<uint8_t>(w * 128.0f));
    // The 0.0001 keeps the divisor above 0 when w is 1, where the gain of about 160000 is then
    // capped to 255.
    const float gain = 16.0f / (1.0001f - w);
    const int32_t k = saturatingTrunc<int32_t>(gain < 255.0f ? gain : 255.0f);
    multiplyCScaled(roiView(contrast), k, 4);
}

void extractDetails(GIMG<float>& lum, const DetailParams& params, AreaFilterScratch& scratch, WorkPlanes& work)
{
    const int32_t smallDetailArea = params.smallDetailArea;
    const int32_t detailArea = params.detailArea;
    const PlaneView<float> plane = roiView(lum);
    const float w = params.weakDetail < 1.0f ? params.weakDetail : 1.0f;
    // An empty band has no details, so the whole plane becomes 0 and no working plane is taken.
    if (smallDetailArea >= detailArea) {
        setC(plane, 0.0f);
        return;
    }

    WorkPlane<uint8_t> a(work, plane.width, plane.height);
    WorkPlane<uint8_t> b(work, plane.width, plane.height);
    WorkPlane<uint8_t> c(work, plane.width, plane.height);
    scaleToBytes(plane, kToBytes, roiView(a));
    // B keeps the unfiltered bytes, because bandOfFeatures changes A before the dark pass needs
    // the original.
    copyBytes(a, b);

    // Bright details, as contrast above their surroundings, offset by 128 in A.
    bandOfFeatures(a, c, smallDetailArea, detailArea, scratch);
    if (w > kLeastWeakDetail)
        removeWeakDetails(c, w);
    // The offset of 128 lets A hold the bright contrast from 128 up to 255 and the dark contrast
    // below it. Each side saturates past 127.
    addC(roiView(c), kMidGrey);
    copyBytes(c, a);

    // Dark details: the same on the complement, taken off A.
    complement(roiView(b), roiView(c));
    // The complement turns dark features into bright ones, so the same bright-feature removal
    // measures them.
    copyBytes(c, b);
    bandOfFeatures(b, c, smallDetailArea, detailArea, scratch);
    if (w > kLeastWeakDetail)
        removeWeakDetails(c, w);
    subtractPlane(roiView(c), roiView(a));

    // (A - 128) is positive for bright details and negative for dark ones, so the result is signed
    // before the strength is applied.
    widenPlane(roiView(a), plane);
    subtractC(plane, 128.0f);
    multiplyC(plane, params.detailStrength / kToBytes);

    if (std::fabs(params.detailBoostInv - 1.0f) > kNeutralBoostTolerance) {
        WorkPlane<float> magnitudes(work, plane.width, plane.height);
        // The curve works on magnitudes only, and applySigns restores each sample's sign, so both
        // bright and dark details are bent alike.
        absolute(plane, roiView(magnitudes));
        applyPowerCurve(roiView(magnitudes), params.detailBoostInv);
        applySigns(roiView(magnitudes), plane);
    }
}

// Each call creates and drops its own WorkPlanes, so the overload that takes `work` suits repeated
// tiles better.
void extractDetails(GIMG<float>& lum, const DetailParams& params, AreaFilterScratch& scratch)
{
    WorkPlanes work;
    extractDetails(lum, params, scratch, work);
}

}  // namespace ov
