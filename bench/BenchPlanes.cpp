/*
 * Builds packed 8-bit test planes of width times height bytes: one channel taken from an
 * interleaved RGB image, seeded uniform noise, or 16 x 16 blocks that each hold one random level.
 * The same seed always gives the same plane.
 */
#include "BenchPlanes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

namespace ov::bench {

BytePlane channelOf(const RgbImage& image, int channel)
{
    BytePlane plane{image.width, image.height, std::vector<std::uint8_t>(std::size_t(image.width) * image.height)};
    // Source pixels are read as 3-byte triples with no row padding, so pixel 2's green sits at
    // byte 7.
    for (std::size_t i = 0; i < plane.pixels.size(); ++i)
        plane.pixels[i] = image.pixels[i * 3 + channel];
    return plane;
}

BytePlane noisePlane(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    BytePlane plane{width, height, std::vector<std::uint8_t>(std::size_t(width) * height)};
    // Only the low 8 bits of each 32-bit draw are kept.
    for (auto& v : plane.pixels)
        v = std::uint8_t(random());
    return plane;
}

BytePlane blockyPlane(int width, int height, unsigned seed)
{
    constexpr int kBlock = 16;
    std::mt19937 random(seed);
    // Rounding up gives partial edge blocks their own level: a width of 1000 gives 63 blocks, the
    // last one 8 pixels wide.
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
