/*
 * Validates a layout before anything is allocated for it. Shape checks come first and size limits
 * after. Every product is computed in 64 bits, so none can wrap.
 */
#include "ImageLayout.h"

#include "ImageIOError.h"
#include "ovImageIO.h"

#include <string>

namespace ov::imageio {

void checkLayout(const ImageLayout& layout)
{
    if (layout.width <= 0 || layout.height <= 0)
        throw ImageIOError(OV_IMAGEIO_ERR_CORRUPT, "empty image");
    if (layout.bitsPerSample != 8 && layout.bitsPerSample != 16)
        throw ImageIOError(OV_IMAGEIO_ERR_UNSUPPORTED, std::to_string(layout.bitsPerSample) + " bits per sample");
    if (layout.colourSamples != 1 && layout.colourSamples != 3)
        throw ImageIOError(OV_IMAGEIO_ERR_UNSUPPORTED, "neither grey nor RGB");
    if (layout.extraSamples < 0 || layout.extraSamples > OV_IMAGEIO_MAX_EXTRA_SAMPLES)
        throw ImageIOError(OV_IMAGEIO_ERR_UNSUPPORTED, "too many extra samples");
    if (layout.width > OV_IMAGEIO_MAX_SIDE || layout.height > OV_IMAGEIO_MAX_SIDE)
        throw ImageIOError(OV_IMAGEIO_ERR_LIMIT, "image side too long");
    const uint64_t pixels = uint64_t(layout.width) * uint64_t(layout.height);
    if (pixels > OV_IMAGEIO_MAX_PIXELS)
        throw ImageIOError(OV_IMAGEIO_ERR_LIMIT, "too many pixels");
    const uint64_t hostBytes = uint64_t(hostRowBytes(layout.width, layout.bitsPerSample)) * uint64_t(layout.height);
    // This is the extra samples at their file size plus one byte per pixel. The added byte bounds
    // the residue bits ImagePixels keeps for 16-bit colour, which are at most three per pixel. For
    // a 1000×1000 8-bit image with one extra sample, the total is 2,000,000 bytes.
    const uint64_t keptBytes = pixels * uint64_t(layout.extraSamples) * layout.bytesPerSample() + pixels;
    if (hostBytes + ov::kHostRowsTrailerBytes + keptBytes > OV_IMAGEIO_MAX_IMAGE_BYTES)
        throw ImageIOError(OV_IMAGEIO_ERR_LIMIT, "image too large");
}

}  // namespace ov::imageio
