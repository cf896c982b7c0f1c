#pragma once

#include <cstdint>

#include "pixels/PlaneConversion.h"

namespace ov {

// Loads the tile of plane 0's full size whose top-left pixel is (x, y) of a host image of
// width x height (codes 1, 3, 5, 6): the part inside the image is converted (psToPlanes) and
// the part past the right and bottom edges repeats the last column and row inside it, so no
// pixel outside the image is read. Needs 0 <= x < width and 0 <= y < height; the planes'
// regions are left as their whole area. Returns false, reading nothing, for other codes.
bool loadTileWithReplication(int32_t type, const uint8_t* pixels, int32_t rowBytes, int32_t width, int32_t height,
                             int32_t x, int32_t y, const PlaneSet& planes);

}  // namespace ov
