#include "smoothing/SmoothingStage.h"

#include <array>
#include <cmath>
#include <span>

#include "filters/FeatureRemoval.h"
#include "frame/SaturatingCast.h"
#include "primitives/ChannelConversion.h"
#include "primitives/PlaneView.h"
#include "smoothing/ToggleFilter.h"

namespace ov {

namespace {

constexpr float kToBytes = 255.5f;
constexpr float kFromBytes = 0.0039138943f;  // 1 / 255.5 in single precision
constexpr float kLeastFeatureBoost = 0.01f;

// P x 255.5, rounded (ties to even) and saturated into the 8-bit plane.
void quantise(PlaneView<const float> plane, const GIMG<uint8_t>& bytes)
{
    scaleToBytes(plane, kToBytes, roiView(bytes));
}

void dequantise(const GIMG<uint8_t>& bytes, PlaneView<float> plane)
{
    scaleFromBytes(roiView(bytes), kFromBytes, plane);
}

// The scales grow by kScaleRatio, kScaleCount of them, the last one the stage's area.
constexpr double kScaleRatio = 2.0;
constexpr int32_t kScaleCount = 3;

// The first scale's area: area / ratio^(count - 1), held in single precision.
float firstScale(int32_t area)
{
    return static_cast<float>(area / std::pow(kScaleRatio, static_cast<double>(kScaleCount - 1)));
}

}  // namespace

void smoothPlane(GIMG<float>& plane, const SmoothingParams& params, AreaFilterScratch& scratch, WorkPlanes& work)
{
    const PlaneView<float> p = roiView(plane);
    WorkPlane<uint8_t> bytes(work, p.width, p.height);

    quantise(p, bytes);
    if (params.featureBoost > kLeastFeatureBoost)
        toggleFilter(bytes, params.featureBoost, work);

    const auto ratio = static_cast<float>(kScaleRatio);
    float scale = firstScale(params.area);
    std::array<int32_t, kScaleCount> thresholds{};
    size_t scales = 0;
    for (int32_t i = 0; i < kScaleCount; ++i) {
        if (!(scale > 1.0f))
            continue;
        thresholds[scales++] = saturatingTrunc<int32_t>(scale + 0.49f);
        scale = scale * ratio;
    }
    removeBrightThenDarkFeatures(bytes, std::span(thresholds.data(), scales), scratch);

    dequantise(bytes, p);
}

void smoothPlane(GIMG<float>& plane, const SmoothingParams& params, AreaFilterScratch& scratch)
{
    WorkPlanes work;
    smoothPlane(plane, params, scratch, work);
}

}  // namespace ov
