#include "smoothing/SmoothingStage.h"

#include <cmath>
#include <cstdlib>

#include "filters/FeatureRemoval.h"
#include "frame/SaturatingCast.h"
#include "primitives/ByteArithmetic.h"
#include "primitives/ChannelConversion.h"
#include "primitives/PlaneArithmetic.h"
#include "primitives/PlaneView.h"
#include "smoothing/ToggleFilter.h"

namespace ov {

namespace {

constexpr float kToBytes = 255.5f;
constexpr float kFromBytes = 0.0039138943f;  // 1 / 255.5 in single precision
constexpr float kLeastFeatureBoost = 0.01f;

InterleavedChannel<uint8_t> asChannel(const GIMG<uint8_t>& plane) { return {plane.data, plane.step, 1}; }

// P = P * 255.5 in place, then rounded (ties to even) and saturated into the 8-bit plane.
void quantise(PlaneView<float> plane, const GIMG<uint8_t>& bytes)
{
    multiplyC(plane, kToBytes);
    narrowChannel<uint8_t>(plane, asChannel(bytes), uint8_t{255});
}

void dequantise(const GIMG<uint8_t>& bytes, PlaneView<float> plane)
{
    widenChannel<uint8_t>(InterleavedChannel<const uint8_t>{bytes.data, bytes.step, 1}, plane);
    multiplyC(plane, kFromBytes);
}

// The first scale's area: area / ratio^(steps - 1), held in single precision.
float firstScale(const ScaleSteps& steps, int32_t area)
{
    const int64_t exponent = static_cast<int64_t>(steps.steps) - 1;
    const double factor = std::pow(steps.ratio, static_cast<double>(std::llabs(exponent)));
    return static_cast<float>(exponent >= 0 ? area / factor : area * factor);
}

}  // namespace

void smoothPlane(const ScaleSteps& steps, GIMG<float>& plane, float featureBoost, int32_t area,
                 AreaFilterScratch& scratch)
{
    const PlaneView<float> p = roiView(plane);
    GIMG<uint8_t> bytes(p.width, p.height);
    GIMG<uint8_t> complemented(p.width, p.height);

    quantise(p, bytes);
    if (featureBoost > kLeastFeatureBoost)
        toggleFilter(bytes, featureBoost);

    const float ratio = static_cast<float>(steps.ratio);
    float scale = firstScale(steps, area);
    for (int32_t i = 0; i < steps.steps; ++i) {
        if (!(scale > 1.0f))
            continue;
        const int32_t threshold = saturatingTrunc<int32_t>(scale + 0.49f);
        removeBrightFeatures(bytes, threshold, scratch);
        removeDarkFeatures(bytes, complemented, threshold, scratch);
        scale = scale * ratio;
    }

    dequantise(bytes, p);
}

void smoothPlanes(const ScaleSteps& steps, const PlaneSet& planes, float featureBoost, int32_t area,
                  PlaneScratch& scratch)
{
    parallelForPlanes([&](int i) { smoothPlane(steps, *planes[i], featureBoost, area, scratch[i]); });
}

void smoothPlanes(const ScaleSteps& steps, const PlaneSet& planes, float featureBoost, int32_t area)
{
    PlaneScratch scratch;
    smoothPlanes(steps, planes, featureBoost, area, scratch);
}

}  // namespace ov
