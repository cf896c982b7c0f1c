#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ov {

// An 8-bit RGB image read from or written to a PNG file (libpng's simplified interface).
struct RgbImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // rows of width x 3 bytes, no padding

    int32_t rowBytes() const { return width * 3; }
};

// The image, or nothing with the reason in `error`.
std::optional<RgbImage> readPng(const std::string& path, std::string& error);
bool writePng(const std::string& path, const RgbImage& image, std::string& error);

}  // namespace ov
