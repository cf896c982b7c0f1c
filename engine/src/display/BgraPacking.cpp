/*
 * Packs the colour samples of 8- or 16-bit RGB host images into B, G, R, 255 display pixels,
 * choosing the sample width from the pixel type and converting rows in parallel.
 */
#include "display/BgraPacking.h"

#include <cstddef>

#include "frame/ParallelRows.h"
#include "pixels/PixelType.h"
#include "primitives/SampleAccess.h"

namespace ov {

namespace {

inline uint8_t displayLevel(uint8_t s) { return s; }
// The host's 16-bit range tops out at 32768, so s >> 7 maps 16384 to 128 and 32767 to 255; 32768
// and above give 255.
inline uint8_t displayLevel(uint16_t s) { return s >= 32768 ? uint8_t{255} : static_cast<uint8_t>(s >> 7); }

template <class S>
void packRows(const HostImageView& image, const Pixels8u4View& target) noexcept
{
    const ptrdiff_t pixelBytes = psBytesPerPixel(image.type);
    // Byte offset of R within a pixel: it is non-zero for the X-RGB codes, whose first sample is
    // skipped.
    const ptrdiff_t firstColour = ptrdiff_t{psFirstColourSample(image.type)} * ptrdiff_t{sizeof(S)};
    parallelRows(target.height, [&](int32_t y) noexcept {
        const uint8_t* in = image.row(y) + firstColour;
        uint8_t* out = target.row(y);
        for (int32_t x = 0; x < target.width; ++x, in += pixelBytes, out += 4) {
            // R, G, B are read at offsets 0, 1 and 2 samples and written in reverse, giving B, G,
            // R order in memory.
            out[0] = displayLevel(loadSample<S>(in + 2 * sizeof(S)));
            out[1] = displayLevel(loadSample<S>(in + sizeof(S)));
            out[2] = displayLevel(loadSample<S>(in));
            out[3] = 255;
        }
    });
}

}  // namespace

void packBgra(const HostImageView& image, const Pixels8u4View& target) noexcept
{
    if (psBytesPerSample(image.type) == 2)
        packRows<uint16_t>(image, target);
    else
        packRows<uint8_t>(image, target);
}

}  // namespace ov
