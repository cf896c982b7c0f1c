#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FilterJob.h"
#include "ovibrevinor30.h"

namespace ov::test {

// An interleaved 8-bit or 16-bit RGB image in host format (pixel type 1 or 3), with rows
// padded to `rowBytes`.
struct HostImage {
    int32_t type = PS_RGB8;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    std::vector<uint8_t> bytes;

    HostImage(int32_t type, int32_t width, int32_t height, int32_t padding = 0, uint8_t fill = 0)
        : type(type), width(width), height(height), rowBytes(width * channelBytes(type) * 3 + padding),
          bytes(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), fill)
    {}

    static int32_t channelBytes(int32_t type) { return type == PS_RGB16 ? 2 : 1; }
    bool wide() const { return type == PS_RGB16; }

    uint8_t* data() { return bytes.data(); }

    // Sample c (0 R, 1 G, 2 B) of pixel (x, y).
    uint32_t sample(int32_t x, int32_t y, int c) const
    {
        const size_t at = static_cast<size_t>(y) * rowBytes + (static_cast<size_t>(x) * 3 + c) * channelBytes(type);
        if (!wide())
            return bytes[at];
        uint16_t v;
        std::memcpy(&v, &bytes[at], 2);
        return v;
    }
    void setSample(int32_t x, int32_t y, int c, uint32_t value)
    {
        const size_t at = static_cast<size_t>(y) * rowBytes + (static_cast<size_t>(x) * 3 + c) * channelBytes(type);
        if (!wide()) {
            bytes[at] = static_cast<uint8_t>(value);
            return;
        }
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(&bytes[at], &v, 2);
    }

    // Whether the pixels (not the row padding) of two images of one size are equal.
    bool samePixels(const HostImage& other) const
    {
        const size_t row = static_cast<size_t>(width) * 3 * channelBytes(type);
        for (int32_t y = 0; y < height; ++y)
            if (std::memcmp(&bytes[static_cast<size_t>(y) * rowBytes],
                            &other.bytes[static_cast<size_t>(y) * other.rowBytes], row) != 0)
                return false;
        return true;
    }
};

// An image whose samples tell where they are: R from x, G from y, B from both; the 16-bit form
// holds the values 0, 1, 32767 and 32768 as well.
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
