/*
 * Loads the bundled sample photograph once and derives working copies from it: a bilinear resize
 * to any size as an RgbImage, and a host image of any size filled by mirror tiling. Both read the
 * one cached image from samplePhotograph, so the first call of either throws if the file cannot be
 * read.
 */
#include "SamplePhoto.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace ov {

namespace {

// Mirror repetition: 0 1 ... n-1 n-1 ... 1 0 0 1 ...
int32_t mirrored(int32_t i, int32_t n)
{
    // For n = 3 the period is 6, and i = 4 gives 6 - 1 - 4 = 1; i must not be negative, since %
    // keeps a negative sign.
    const int32_t period = 2 * n;
    const int32_t k = i % period;
    return k < n ? k : period - 1 - k;
}

}  // namespace

const RgbImage& samplePhotograph()
{
    // A function-local static is read on the first call only; if the lambda throws, it stays
    // uninitialised and the next call tries again.
    static const RgbImage image = [] {
        const char* root = std::getenv("OV_SOURCE_DIR");
        const std::string path = std::string(root != nullptr ? root : OV_DEFAULT_SOURCE_DIR) + "/samples/astronaut.png";
        std::string error;
        std::optional<RgbImage> read = readPng(path, error);
        if (!read)
            throw std::runtime_error("cannot read " + path + ": " + error);
        return *read;
    }();
    return image;
}

RgbImage resizedSamplePhoto(int32_t width, int32_t height)
{
    const RgbImage& src = samplePhotograph();
    RgbImage dst{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    const double sx = double(src.width) / width, sy = double(src.height) / height;
    for (int y = 0; y < height; ++y) {
        // Maps the destination pixel centre back into the source and clamps it to the edge;
        // halving a width of 4 to 2, x = 0 gives 0.5 * 2 - 0.5 = 0.5, midway between source
        // columns 0 and 1.
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, src.height - 1.0);
        const int y0 = int(fy), y1 = std::min(y0 + 1, src.height - 1);
        const double wy = fy - y0;
        for (int x = 0; x < width; ++x) {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, src.width - 1.0);
            const int x0 = int(fx), x1 = std::min(x0 + 1, src.width - 1);
            const double wx = fx - x0;
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int px, int py) { return src.pixels[(std::size_t(py) * src.width + px) * 3 + c]; };
                const double v = (1 - wy) * ((1 - wx) * at(x0, y0) + wx * at(x1, y0)) +
                                 wy * ((1 - wx) * at(x0, y1) + wx * at(x1, y1));
                dst.pixels[(std::size_t(y) * width + x) * 3 + c] = std::uint8_t(std::lround(v));
            }
        }
    }
    return dst;
}

namespace test {

HostImage samplePhoto(int32_t type, int32_t width, int32_t height)
{
    const RgbImage& source = samplePhotograph();
    HostImage image(type, width, height, 7);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = source.pixels.data() + static_cast<size_t>(mirrored(y, source.height)) * source.rowBytes();
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = row[static_cast<size_t>(mirrored(x, source.width)) * 3 + c];
                // Wide types take v * 128, so 255 becomes 32640.
                image.setSample(x, y, c, image.wide() ? v * 128 : v);
            }
    }
    return image;
}

}  // namespace test
}  // namespace ov
