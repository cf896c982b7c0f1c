#pragma once

#include <cstdint>
#include <optional>

#include "display/HostImageView.h"
#include "primitives/Pixels8u4View.h"

namespace ov {

// Results of the display conversions.
inline constexpr int32_t kDisplayDone = 1;
inline constexpr int32_t kDisplayUnusableCall = -3;
inline constexpr int32_t kDisplayProfileFailure = -2;
inline constexpr int32_t kDisplayConversionFailure = -1001;
inline constexpr int32_t kDisplayPreparationFailure = -500;

// What one display conversion reads and writes. Without resize the region of the image read
// is the part of the image that the destination can hold, written 1:1 from the destination's
// top-left corner; with resize it is the whole image, resampled into the whole destination.
struct DisplayPlan {
    bool resize;
    int32_t readWidth;
    int32_t readHeight;
    bool empty;  // nothing to read or nothing to write
};

// Whether `scale` asks for a resize: above 1.01 or below 0.99, compared in double precision.
bool displayNeedsResize(float scale) noexcept;

// The plan of a conversion, or nothing when the call is unusable (result -3): the pixel type
// has no three colour channels, the scale is not above 0 (NaN included), or, when anything is
// to be converted, a buffer is null or a row byte count does not hold its row.
std::optional<DisplayPlan> planDisplayConversion(const HostImageView& image, const Pixels8u4View& dst,
                                                 float scale) noexcept;

// Plans the conversion and runs body(plan) on it: -3 for an unusable call and 1 (nothing
// done) when there is nothing to convert, else body's result, or failureResult when body
// throws.
template <class Body>
int32_t runPlannedConversion(const HostImageView& image, const Pixels8u4View& dst, float scale, int32_t failureResult,
                             Body&& body) noexcept
{
    const std::optional<DisplayPlan> plan = planDisplayConversion(image, dst, scale);
    if (!plan)
        return kDisplayUnusableCall;
    if (plan->empty)
        return kDisplayDone;
    try {
        return body(*plan);
    } catch (...) {
        return failureResult;
    }
}

// A host-format image to display pixels B, G, R, 255 (the steps of PSImage2QImage):
// 1 done, -3 unusable call, -1001 a failure during the conversion (no memory for the
// full-size intermediate image of a resize).
int32_t convertToDisplay(const HostImageView& image, const Pixels8u4View& dst, float scale) noexcept;

}  // namespace ov
