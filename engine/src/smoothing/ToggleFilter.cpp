/*
 * Applies the toggle filter to an 8-bit plane. Copies of the plane are dilated and eroded
 * separately by up to 32 passes of 3 x 3 morphology, with the frame refilled after each pass, and
 * takeNearerExtreme combines the two copies into the plane. When the fractional part of amount
 * exceeds 0.06, one further pass is made and its result is blended with the whole-pass result by
 * that fraction. Working planes and the row buffer come from WorkPlanes.
 */
#include "smoothing/ToggleFilter.h"

#include <algorithm>
#include <cmath>

#include "frame/EngineError.h"
#include "frame/SaturatingCast.h"
#include "primitives/ByteArithmetic.h"
#include "primitives/ByteMorphology.h"
#include "primitives/PlaneCopy.h"
#include "primitives/PlaneView.h"
#include "utils/ReplicateBorder.h"

namespace ov {

namespace {

constexpr int32_t kMaxPasses = 32;
constexpr float kLeastAmount = 0.01f;
constexpr float kLeastFraction = 0.06f;

// The frame takes the values of the adjacent interior rows and columns again.
void refillFrame(PlaneView<uint8_t> plane) noexcept
{
    if (plane.width < 3 || plane.height < 3)
        return;  // no interior: the pass changed nothing
    replicateBorder8u(plane.data, static_cast<int32_t>(plane.step), plane.width, plane.height, 1, 1, 1, 1);
}

void dilatePass(PlaneView<uint8_t> plane, std::span<uint8_t> rows)
{
    dilate3x3Interior(plane, rows);
    refillFrame(plane);
}

void erodePass(PlaneView<uint8_t> plane, std::span<uint8_t> rows)
{
    erode3x3Interior(plane, rows);
    refillFrame(plane);
}

}  // namespace

void toggleFilter(GIMG<uint8_t>& plane, float amount, WorkPlanes& work)
{
    if (!(amount >= kLeastAmount))
        return;
    // The fraction is taken in floating point, so it lies in [0, 1) for every finite amount
    // (and is NaN, adding no pass, for an infinite one).
    const float whole = std::trunc(amount);
    const float fraction = amount - whole;
    // An amount of 2.3 gives two passes and a fraction of 0.3; an amount of 40.0 is capped at 32
    // passes.
    const int32_t passes = std::min(saturatingTrunc<int32_t>(whole), kMaxPasses);
    // An amount of 0.05 has no whole pass and a fraction below 0.06, so nothing is done.
    if (passes <= 0 && !(fraction > kLeastFraction))
        return;

    const PlaneView<uint8_t> a = roiView(plane);
    WorkPlane<uint8_t> dilatedImage(work, a.width, a.height);
    WorkPlane<uint8_t> erodedImage(work, a.width, a.height);
    const PlaneView<uint8_t> dilated = roiView(dilatedImage);
    const PlaneView<uint8_t> eroded = roiView(erodedImage);
    const WorkPlanes::Lease rowLease = work.lend(morphologyBufferSize(a.width), WorkPlanes::Memory::signal);
    // A lease without memory raises code 108 instead of letting the morphology write through null.
    if (rowLease.data() == nullptr)
        raiseEngineError(kNoWorkBuffer);
    const std::span<uint8_t> rows(rowLease.data(), rowLease.size());

    copyPlane<uint8_t>(a, dilated);
    copyPlane<uint8_t>(a, eroded);
    for (int32_t i = 0; i < passes; ++i)
        dilatePass(dilated, rows);
    for (int32_t i = 0; i < passes; ++i)
        erodePass(eroded, rows);
    takeNearerExtreme(dilated, eroded, a);

    if (fraction > kLeastFraction) {
        WorkPlane<uint8_t> toggledImage(work, a.width, a.height);
        const PlaneView<uint8_t> toggled = roiView(toggledImage);
        // Saves the result of the whole passes before the extra pass overwrites a.
        copyPlane<uint8_t>(a, toggled);
        dilatePass(dilated, rows);
        erodePass(eroded, rows);
        takeNearerExtreme(dilated, eroded, a);
        // A fraction of 0.3 gives weight 76, so addWeighted receives 179 for the saved whole-pass
        // result and 76 for the result with the extra pass.
        const uint32_t weight = static_cast<uint32_t>(saturatingTrunc<int32_t>(fraction * 255.0f));
        addWeighted(toggled, 255 - weight, a, weight);
    }
}

void toggleFilter(GIMG<uint8_t>& plane, float amount)
{
    WorkPlanes work;
    toggleFilter(plane, amount, work);
}

}  // namespace ov
