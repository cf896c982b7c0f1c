#include "filters/FeatureRemoval.h"

#include "filters/AreaFilter.h"
#include "frame/EngineError.h"

#include <vector>

namespace ov {

namespace {

// The area filter's steps on the whole plane; a failure raises code 109.
void runAreaFilter(GIMG<uint8_t>& plane, std::span<const AreaFilterParams> steps, AreaFilterScratch& scratch)
{
    const PlaneView<uint8_t> whole{plane.buffer, plane.step, plane.width, plane.height};
    if (areaFilterSequence(steps, whole, scratch) != 0)
        raiseEngineError(kAreaFilterFailed);
}

void runAreaFilter(GIMG<uint8_t>& plane, const AreaFilterParams& params, AreaFilterScratch& scratch)
{
    runAreaFilter(plane, std::span<const AreaFilterParams>{&params, 1}, scratch);
}

// Removing the features of one polarity smaller than `threshold` pixels, the pixels at the
// minimum kept as they are.
AreaFilterParams removal(int32_t threshold, FeaturePolarity polarity)
{
    return {static_cast<double>(threshold), polarity, true};
}

}  // namespace

void filterAreas(GIMG<uint8_t>& plane, int32_t threshold, AreaFilterScratch& scratch)
{
    runAreaFilter(plane, {static_cast<double>(threshold)}, scratch);
}

void removeBrightFeatures(GIMG<uint8_t>& plane, int32_t threshold, AreaFilterScratch& scratch)
{
    if (threshold > 1)
        runAreaFilter(plane, removal(threshold, FeaturePolarity::Bright), scratch);
}

void removeBrightThenDarkFeatures(GIMG<uint8_t>& plane, std::span<const int32_t> thresholds, AreaFilterScratch& scratch)
{
    std::vector<AreaFilterParams> steps;
    for (const int32_t threshold : thresholds)
        if (threshold > 1) {  // a threshold of 1 or less changes nothing
            steps.push_back(removal(threshold, FeaturePolarity::Bright));
            steps.push_back(removal(threshold, FeaturePolarity::Dark));
        }
    if (!steps.empty())
        runAreaFilter(plane, steps, scratch);
}

}  // namespace ov
