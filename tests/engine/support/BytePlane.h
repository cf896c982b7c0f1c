#pragma once

#include <cstdint>
#include <vector>

namespace ov::test {

// A packed 8-bit plane for the reference implementations.
struct BytePlane {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const BytePlane&) const = default;
};

}  // namespace ov::test
