/*
 * Loads one tile by narrowing the planes' regions to the part inside the image and converting that
 * part. It then restores the full regions and replicates the last column and row outward.
 */
#include "singlepass/TileLoading.h"

#include <algorithm>

#include "pixels/PixelType.h"
#include "utils/ReplicateBorder.h"

namespace ov {

bool loadTileWithReplication(int32_t type, const uint8_t* pixels, int32_t rowBytes, int32_t width, int32_t height,
                             int32_t x, int32_t y, const PlaneSet& planes)
{
    const int32_t tileWidth = planes[0]->width;
    const int32_t tileHeight = planes[0]->height;
    const int32_t insideWidth = std::min(tileWidth, width - x);
    const int32_t insideHeight = std::min(tileHeight, height - y);
    for (GIMG<float>* plane : planes) {
        // The region shrinks so psToPlanes reads only pixels inside the image; a 1280-wide tile at
        // x = 2000 of 3000 converts 1000 columns and replicates the other 280.
        plane->resetRoi();
        plane->roiWidth = insideWidth;
        plane->roiHeight = insideHeight;
    }
    const bool loaded = psToPlanes(type, psPixelAddress(type, pixels, rowBytes, x, y), rowBytes, planes) == 1;
    for (GIMG<float>* plane : planes) {
        plane->resetRoi();
        if (loaded)
            replicateBorder(*plane, 0, 0, tileWidth - insideWidth, tileHeight - insideHeight);
    }
    return loaded;
}

}  // namespace ov
