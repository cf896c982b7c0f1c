#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "pixels/PixelType.h"

namespace ov::test {

// A host-format image in a buffer of exactly its size, so ASan sees any read or write past it.
class HostImage {
public:
    HostImage(int32_t type, int32_t width, int32_t height, int32_t rowBytes = 0)
        : type(type), width(width), height(height), rowBytes(rowBytes > 0 ? rowBytes : width * psBytesPerPixel(type)),
          bytes(static_cast<size_t>(this->rowBytes) * static_cast<size_t>(height), uint8_t{0xA5})
    {}

    uint8_t* pixel(int32_t x, int32_t y) { return psPixelAddress(type, bytes.data(), rowBytes, x, y); }
    // Sample s (0 = first sample of the pixel) of pixel (x, y).
    uint32_t sample(int32_t x, int32_t y, int s)
    {
        uint8_t* p = pixel(x, y) + s * psBytesPerSample(type);
        if (psBytesPerSample(type) == 1)
            return *p;
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    void setSample(int32_t x, int32_t y, int s, uint32_t value)
    {
        uint8_t* p = pixel(x, y) + s * psBytesPerSample(type);
        if (psBytesPerSample(type) == 1) {
            *p = static_cast<uint8_t>(value);
        } else {
            const auto v = static_cast<uint16_t>(value);
            std::memcpy(p, &v, 2);
        }
    }
    // Colour sample k: the X-RGB types keep their colours after sample 0.
    uint32_t colour(int32_t x, int32_t y, int k) { return sample(x, y, k + psFirstColourSample(type)); }
    void setColour(int32_t x, int32_t y, int k, uint32_t v) { setSample(x, y, k + psFirstColourSample(type), v); }

    const int32_t type, width, height, rowBytes;
    std::vector<uint8_t> bytes;
};

}  // namespace ov::test
