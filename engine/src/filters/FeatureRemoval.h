#pragma once

#include <cstdint>

#include "filters/AreaFilterScratch.h"
#include "image/Img.h"

namespace ov {

// The stages' uses of the area filter on an 8-bit plane. Each raises code 109 when the filter
// fails.

// areaFilter with the threshold as it stands (no minimum taken out).
void filterAreas(GIMG<uint8_t>& plane, int32_t threshold, AreaFilterScratch& scratch);

// Lowers the bright features of fewer than `threshold` pixels to their surroundings. The
// plane's minimum is taken out first and put back after, so that the area filter is an exact
// area opening. A threshold of 1 or less changes nothing.
void removeBrightFeatures(GIMG<uint8_t>& plane, int32_t threshold, AreaFilterScratch& scratch);

// The same for the dark features, through the complement (`complemented` is a working plane of
// the same size).
void removeDarkFeatures(GIMG<uint8_t>& plane, GIMG<uint8_t>& complemented, int32_t threshold,
                        AreaFilterScratch& scratch);

}  // namespace ov
