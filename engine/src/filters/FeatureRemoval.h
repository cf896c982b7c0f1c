#pragma once

#include <cstdint>

#include "filters/AreaFilterScratch.h"
#include "image/Img.h"

namespace ov {

// The stages' uses of the area filter on an 8-bit plane. Each raises code 109 when the filter
// fails.

// areaFilter with the threshold as it stands (no minimum taken out).
void filterAreas(GIMG<uint8_t>& plane, int32_t threshold, AreaFilterScratch& scratch);

// Lowers the bright features of fewer than `threshold` pixels to their surroundings: the exact
// area opening, whatever the plane's minimum. A threshold of 1 or less changes nothing.
void removeBrightFeatures(GIMG<uint8_t>& plane, int32_t threshold, AreaFilterScratch& scratch);

// The same for the dark features: the plane's complement is filtered and complemented back.
void removeDarkFeatures(GIMG<uint8_t>& plane, int32_t threshold, AreaFilterScratch& scratch);

}  // namespace ov
