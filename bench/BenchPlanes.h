#pragma once

#include "SamplePhoto.h"

#include <cstdint>
#include <vector>

namespace ov::bench {

// The size of one full tile, on which every benchmark runs.
inline constexpr int kTileWidth = 1280;
inline constexpr int kTileHeight = 864;

// A packed 8-bit plane.
struct BytePlane {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// One channel (0 red, 1 green, 2 blue) of an RGB image.
BytePlane channelOf(const RgbImage& image, int channel);
// Uniform noise over all 256 levels.
BytePlane noisePlane(int width, int height, unsigned seed);
// Flat 16 x 16 blocks of random levels.
BytePlane blockyPlane(int width, int height, unsigned seed);

}  // namespace ov::bench
