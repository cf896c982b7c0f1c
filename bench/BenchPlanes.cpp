#include "BenchPlanes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

namespace ov::bench {

namespace {

// Bilinear resampling with pixel centres aligned.
RgbImage resized(const RgbImage& src, int width, int height)
{
    RgbImage dst{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    const double sx = double(src.width) / width, sy = double(src.height) / height;
    for (int y = 0; y < height; ++y) {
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

}  // namespace

RgbImage samplePhoto(int width, int height)
{
    const char* root = std::getenv("OV_SOURCE_DIR");
    const std::string path = std::string(root ? root : OV_DEFAULT_SOURCE_DIR) + "/samples/astronaut.png";
    std::string error;
    const std::optional<RgbImage> photo = readPng(path, error);
    if (!photo)
        throw std::runtime_error(error);
    return resized(*photo, width, height);
}

BytePlane channelOf(const RgbImage& image, int channel)
{
    BytePlane plane{image.width, image.height, std::vector<std::uint8_t>(std::size_t(image.width) * image.height)};
    for (std::size_t i = 0; i < plane.pixels.size(); ++i)
        plane.pixels[i] = image.pixels[i * 3 + channel];
    return plane;
}

BytePlane noisePlane(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    BytePlane plane{width, height, std::vector<std::uint8_t>(std::size_t(width) * height)};
    for (auto& v : plane.pixels)
        v = std::uint8_t(random());
    return plane;
}

BytePlane blockyPlane(int width, int height, unsigned seed)
{
    constexpr int kBlock = 16;
    std::mt19937 random(seed);
    const int across = (width + kBlock - 1) / kBlock, down = (height + kBlock - 1) / kBlock;
    std::vector<std::uint8_t> blocks(std::size_t(across) * down);
    for (auto& v : blocks)
        v = std::uint8_t(random());
    BytePlane plane{width, height, std::vector<std::uint8_t>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane.pixels[std::size_t(y) * width + x] = blocks[(y / kBlock) * across + x / kBlock];
    return plane;
}

}  // namespace ov::bench
