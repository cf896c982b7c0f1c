#pragma once

#include <cstdint>
#include <span>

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

// For each threshold in turn, removeBrightFeatures and then the same for the dark features (the
// plane's complement filtered and complemented back), with the plane read and written once for
// all of them.
void removeBrightThenDarkFeatures(GIMG<uint8_t>& plane, std::span<const int32_t> thresholds,
                                  AreaFilterScratch& scratch);

}  // namespace ov
