/*
 * Converts interleaved host RGB rows into four-byte display pixels with one shared row loop and a
 * per-pixel step for 8- or 16-bit samples.
 */
#include "image/HostRowConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

uchar sample16To8(const uchar* at)
{
    std::uint16_t v;
    // memcpy reads the sample without needing uint16_t alignment; its bytes are taken in the
    // machine's order.
    std::memcpy(&v, at, sizeof v);
    // Shifting by 7 gives 16384 → 128 and 32768 → 256, which is clamped to 255.
    return uchar(std::min(v >> 7, 255));
}

// Runs perPixel(source pixel, destination pixel) over every pixel of every row.
template <int SourcePixelBytes, typename PerPixel>
void convertRows(int width, int height, const uchar* src, int srcRowBytes, uchar* dst, int dstRowBytes,
                 PerPixel perPixel)
{
    if (width <= 0 || height <= 0)
        return;
    for (int y = 0; y < height; ++y) {
        // Each side advances by its own row stride, so padding at row ends is skipped on read and
        // left untouched on write.
        const uchar* in = src + std::ptrdiff_t(y) * srcRowBytes;
        uchar* out = dst + std::ptrdiff_t(y) * dstRowBytes;
        for (int x = 0; x < width; ++x, in += SourcePixelBytes, out += 4)
            perPixel(in, out);
    }
}

}  // namespace

void rgb8ToQImage(int width, int height, const uchar* src, int srcRowBytes, uchar* dst, int dstRowBytes)
{
    convertRows<3>(width, height, src, srcRowBytes, dst, dstRowBytes, [](const uchar* in, uchar* out) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 255;
    });
}

void rgb16ToQImage(int width, int height, const uchar* src, int srcRowBytes, uchar* dst, int dstRowBytes)
{
    convertRows<6>(width, height, src, srcRowBytes, dst, dstRowBytes, [](const uchar* in, uchar* out) {
        // Samples lie 2 bytes apart, so blue is at offset 4 and red at 0, written reversed for the
        // B, G, R display order.
        out[0] = sample16To8(in + 4);
        out[1] = sample16To8(in + 2);
        out[2] = sample16To8(in);
        out[3] = 255;
    });
}
