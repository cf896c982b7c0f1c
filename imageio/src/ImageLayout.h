// The sample layout of an image file, and the limits every image must keep.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hostrows/HostRowLayout.h"

namespace ov::imageio {

struct ImageLayout {
    int32_t width = 0;
    int32_t height = 0;
    int colourSamples = 3;  // 1 grey, 3 RGB
    int extraSamples = 0;   // alpha first, then any others, kept as the file has them
    int bitsPerSample = 8;  // 8 or 16

    int samplesPerPixel() const { return colourSamples + extraSamples; }
    size_t bytesPerSample() const { return bitsPerSample / 8; }
    size_t fileRowBytes() const { return size_t(width) * size_t(samplesPerPixel()) * bytesPerSample(); }
    size_t pixelCount() const { return size_t(width) * size_t(height); }
};

// Row stride of host rows of this layout's sample size.
constexpr int64_t hostRowBytes(int64_t width, int bitsPerSample)
{
    return ov::rowBytesFor(width, ov::hostBytesPerPixel(bitsPerSample));
}

// Throws ImageIOError: UNSUPPORTED for a layout the library does not handle, LIMIT for one
// beyond the size limits. A layout that passes can be allocated without overflow.
void checkLayout(const ImageLayout& layout);

}  // namespace ov::imageio
