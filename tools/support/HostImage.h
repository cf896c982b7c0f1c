#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FilterJob.h"
#include "ovibrevinor30.h"

namespace ov::test {

// An interleaved host-format image of any pixel type, rows padded by `padding` bytes, in a buffer
// of exactly its size so that AddressSanitizer sees any access past it.
struct HostImage {
    int32_t type = PS_RGB8;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    std::vector<uint8_t> bytes;

    HostImage(int32_t type, int32_t width, int32_t height, int32_t padding = 0, uint8_t fill = 0)
        : type(type), width(width), height(height), rowBytes(width * psBytesPerPixel(type) + padding),
          bytes(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), fill)
    {}

    bool wide() const { return psBytesPerSample(type) == 2; }
    uint8_t* data() { return bytes.data(); }

    uint8_t* pixel(int32_t x, int32_t y)
    {
        return bytes.data() + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * psBytesPerPixel(type);
    }
    const uint8_t* pixel(int32_t x, int32_t y) const { return const_cast<HostImage*>(this)->pixel(x, y); }

    // Sample s (0 = the pixel's first sample; for RGB types 0 R, 1 G, 2 B) of pixel (x, y).
    uint32_t sample(int32_t x, int32_t y, int s) const
    {
        const uint8_t* p = pixel(x, y) + s * psBytesPerSample(type);
        if (!wide())
            return *p;
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    void setSample(int32_t x, int32_t y, int s, uint32_t value)
    {
        uint8_t* p = pixel(x, y) + s * psBytesPerSample(type);
        if (!wide()) {
            *p = static_cast<uint8_t>(value);
            return;
        }
        const auto v = static_cast<uint16_t>(value);
        std::memcpy(p, &v, 2);
    }
    // Colour sample k: the X-RGB types keep their colours after sample 0.
    uint32_t colour(int32_t x, int32_t y, int k) const { return sample(x, y, k + psFirstColourSample(type)); }
    void setColour(int32_t x, int32_t y, int k, uint32_t v) { setSample(x, y, k + psFirstColourSample(type), v); }

    // Whether the pixels (not the row padding) of two images of one size are equal.
    bool samePixels(const HostImage& other) const
    {
        const size_t row = static_cast<size_t>(width) * psBytesPerPixel(type);
        for (int32_t y = 0; y < height; ++y)
            if (std::memcmp(&bytes[static_cast<size_t>(y) * rowBytes],
                            &other.bytes[static_cast<size_t>(y) * other.rowBytes], row) != 0)
                return false;
        return true;
    }
};

// An RGB image whose samples tell where they are: R from x, G from y, B from both; the 16-bit
// form holds the values 0, 1, 32767 and 32768 as well.
inline HostImage positionImage(int32_t type, int32_t width, int32_t height, int32_t padding = 5)
{
    HostImage image(type, width, height, padding, 0xEE);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            if (image.wide()) {
                image.setSample(x, y, 0, static_cast<uint32_t>(x * 7 + y) % 32769u);
                image.setSample(x, y, 1, static_cast<uint32_t>(y * 5 + x * 3) % 32769u);
                image.setSample(x, y, 2, static_cast<uint32_t>((x + 1) * (y + 3)) % 32769u);
            } else {
                image.setSample(x, y, 0, static_cast<uint32_t>(x) & 255u);
                image.setSample(x, y, 1, static_cast<uint32_t>(y) & 255u);
                image.setSample(x, y, 2, static_cast<uint32_t>(x / 256 + 16 * (y / 256) + x * y) & 255u);
            }
        }
    if (image.wide()) {
        const uint32_t specials[] = {0, 1, 32767, 32768};
        for (int i = 0; i < 4; ++i) {
            const int32_t x = (width - 1) * i / 3, y = (height - 1) * (3 - i) / 3;
            for (int c = 0; c < 3; ++c)
                image.setSample(x, y, c, specials[(i + c) % 4]);
        }
    }
    return image;
}

// A job from src into dst (both of one size and type), with no callbacks.
inline PSFilterJob jobFor(HostImage& src, HostImage& dst, int32_t dec = 1)
{
    return filterJob({src.type, src.width, src.height, dec}, {src.data(), src.rowBytes}, {dst.data(), dst.rowBytes});
}

}  // namespace ov::test
