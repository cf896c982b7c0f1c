/*
 * Derives one preview computation's sizes from the visible region, the image and the requested
 * decimation, clamping the decimation so at least one output pixel remains.
 */
#include "image/PreviewGeometry.h"

#include <algorithm>

#include "hostrows/HostRowLayout.h"
#include "ovibrevinor30.h"

PreviewGeometry previewGeometry(int regionWidth, int regionHeight, int imageWidth, int imageHeight, int dec,
                                int pixelType)
{
    PreviewGeometry g;
    g.width = std::min(imageWidth, regionWidth);
    g.height = std::min(imageHeight, regionHeight);
    if (g.empty())
        return g;
    g.dec = std::max(1, std::min({dec, g.width, g.height}));
    g.outWidth = g.width / g.dec;
    g.outHeight = g.height / g.dec;
    g.rowBytes = int(ov::rowBytesFor(g.outWidth, psBytesPerPixel(pixelType)));
    // Example: w 1001, h 600, dec 4 give 250 x 150 and scale min(4.004, 4) = 4.
    g.scale = std::min(float(g.width) / float(g.outWidth), float(g.height) / float(g.outHeight));
    return g;
}
