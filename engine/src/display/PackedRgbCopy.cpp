/*
 * Makes a packed R, G, B copy of an image region with 16-byte-aligned rows. The copy takes the
 * host's sample width, 8 or 16 bits. It drops the extra first sample of X-RGB pixels. Rows are
 * filled in parallel.
 */
#include "display/PackedRgbCopy.h"

#include <cstring>

#include "frame/ParallelRows.h"
#include "ovibrevinor30.h"
#include "pixels/PixelType.h"

namespace ov {

PackedRgbCopy::PackedRgbCopy(const HostImageView& image, int32_t width, int32_t height)
    : type_(psBytesPerSample(image.type) == 2 ? PS_RGB16 : PS_RGB8), width_(width), height_(height)
{
    const ptrdiff_t sampleBytes = psBytesPerSample(image.type);
    const ptrdiff_t rowLength = ptrdiff_t{3} * sampleBytes * width;
    // Width 10 at 16 bits: 60 bytes of colour per row, rounded up to a step of 64.
    step_ = (rowLength + 15) / 16 * 16;
    bytes_.reset(new uint8_t[static_cast<size_t>(step_) * static_cast<size_t>(height)]);

    const ptrdiff_t pixelBytes = psBytesPerPixel(image.type);
    const ptrdiff_t firstColour = psFirstColourSample(image.type) * sampleBytes;
    const ptrdiff_t colourBytes = 3 * sampleBytes;
    parallelRows(height, [&](int32_t y) noexcept {
        const uint8_t* in = image.row(y);
        uint8_t* out = row(y);
        // When a pixel holds only its three colour samples, the whole row is copied at once;
        // otherwise each pixel's colour bytes are taken from after its first sample.
        if (pixelBytes == colourBytes) {
            std::memcpy(out, in, static_cast<size_t>(rowLength));
            return;
        }
        for (int32_t x = 0; x < width; ++x)
            std::memcpy(out + x * colourBytes, in + x * pixelBytes + firstColour, static_cast<size_t>(colourBytes));
    });
}

}  // namespace ov
