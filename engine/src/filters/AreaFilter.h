#pragma once

#include "filters/AreaFilterScratch.h"
#include "image/Img.h"
#include "primitives/PlaneView.h"

#include <cstdint>
#include <span>

namespace ov {

// Which features an area filter call removes: the bright ones of the plane, or the dark ones
// (the filter then works on the complement 255 - v and writes the complement back).
enum class FeaturePolarity { Bright, Dark };

// Parameters of one area filter call.
struct AreaFilterParams {
    // The least area, in pixels, that a feature keeps.
    double threshold = 0.0;
    FeaturePolarity polarity = FeaturePolarity::Bright;
    // Whether the pixels at the plane's minimum keep their level instead of becoming 0: the
    // exact area opening whatever the plane's minimum.
    bool keepMinimum = false;
};

// areaFilter's result when its working memory cannot be obtained; the plane is then unchanged.
inline constexpr int kAreaFilterOutOfMemory = 7;

// Removes every bright feature smaller than the threshold from an 8-bit plane, in place (with
// FeaturePolarity::Dark the same on the complement).
//
// Each pixel p takes the highest level h <= value(p), above the plane's minimum level, whose
// 4-connected component of {v >= h} around p holds at least T pixels (T = the threshold
// truncated toward zero; NaN and negative thresholds count as 0), and 0 where no level
// qualifies. With the plane's minimum at 0 this is exactly the area opening; pixels at the
// plane's minimum become 0, or keep their level with keepMinimum.
//
// Returns 0, or kAreaFilterOutOfMemory with the plane unchanged. The working memory is taken
// from the scratch and left there for the next call. A GIMG is filtered whole
// (its full width and height from its first row), whatever its region of interest.
int areaFilter(const AreaFilterParams& params, PlaneView<std::uint8_t> plane, AreaFilterScratch& scratch);
int areaFilter(const AreaFilterParams& params, GIMG<std::uint8_t>& plane, AreaFilterScratch& scratch);

// The units the filter's flood walks: pixels, or horizontal runs of equal level (far fewer on
// planes with long runs). Both give the same result. Choose takes runs once the plane's runs are
// long enough to pay, and keeps them for the remaining steps: a step's result never has more runs
// than its input.
enum class FloodUnits { Choose, Pixels, Runs };

// The steps one after the other on the plane, with the results of as many areaFilter calls. On
// runs the plane is read once and written once, each step's runs made from the step before.
// Returns 0 (also for no steps), or kAreaFilterOutOfMemory with the plane unchanged.
int areaFilterSequence(std::span<const AreaFilterParams> steps, PlaneView<std::uint8_t> plane,
                       AreaFilterScratch& scratch);
int areaFilterSequence(std::span<const AreaFilterParams> steps, PlaneView<std::uint8_t> plane,
                       AreaFilterScratch& scratch, FloodUnits units);

}  // namespace ov
