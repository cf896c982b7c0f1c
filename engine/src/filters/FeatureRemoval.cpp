#include "filters/FeatureRemoval.h"

#include "filters/AreaFilter.h"
#include "frame/EngineError.h"

namespace ov {

namespace {

// The area filter called on the whole plane; its failure raises code 109.
void runAreaFilter(GIMG<uint8_t>& plane, const AreaFilterParams& params, AreaFilterScratch& scratch)
{
    if (areaFilter(params, plane, scratch) != 0)
        raiseEngineError(kAreaFilterFailed);
}

// The features of fewer than `threshold` pixels of one polarity lowered (or raised) to their
// surroundings, the pixels at the minimum kept as they are.
void removeFeatures(GIMG<uint8_t>& plane, int32_t threshold, FeaturePolarity polarity, AreaFilterScratch& scratch)
{
    if (threshold > 1)
        runAreaFilter(plane, {static_cast<double>(threshold), polarity, true}, scratch);
}

}  // namespace

void filterAreas(GIMG<uint8_t>& plane, int32_t threshold, AreaFilterScratch& scratch)
{
    runAreaFilter(plane, {static_cast<double>(threshold)}, scratch);
}

void removeBrightFeatures(GIMG<uint8_t>& plane, int32_t threshold, AreaFilterScratch& scratch)
{
    removeFeatures(plane, threshold, FeaturePolarity::Bright, scratch);
}

void removeDarkFeatures(GIMG<uint8_t>& plane, int32_t threshold, AreaFilterScratch& scratch)
{
    removeFeatures(plane, threshold, FeaturePolarity::Dark, scratch);
}

}  // namespace ov
