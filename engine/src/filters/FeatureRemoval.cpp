#include "filters/FeatureRemoval.h"

#include "filters/AreaFilter.h"
#include "frame/EngineError.h"
#include "primitives/ByteArithmetic.h"
#include "primitives/PlaneView.h"

namespace ov {

void filterAreas(GIMG<uint8_t>& plane, int32_t threshold, AreaFilterScratch& scratch)
{
    if (areaFilter({static_cast<double>(threshold)}, plane, scratch) != 0)
        raiseEngineError(kAreaFilterFailed);
}

void removeBrightFeatures(GIMG<uint8_t>& plane, int32_t threshold, AreaFilterScratch& scratch)
{
    const uint8_t minimum = minimumOf(roiView(plane));
    subtractC(roiView(plane), minimum);
    if (threshold > 1)
        filterAreas(plane, threshold, scratch);
    addC(roiView(plane), minimum);
}

void removeDarkFeatures(GIMG<uint8_t>& plane, GIMG<uint8_t>& complemented, int32_t threshold,
                        AreaFilterScratch& scratch)
{
    complement(roiView(plane), roiView(complemented));
    removeBrightFeatures(complemented, threshold, scratch);
    complement(roiView(complemented), roiView(plane));
}

}  // namespace ov
