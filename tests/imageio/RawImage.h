// Test fixtures: image files written and read with libpng and libtiff directly, so that the
// library under test is checked against the codecs themselves, sample for sample.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ovtest {

// An image as a file holds it: interleaved samples (8-bit ones in the low byte), grey or RGB
// followed by the extra samples.
struct RawImage {
    int width = 0;
    int height = 0;
    int colour = 3;
    int extra = 0;
    int bits = 8;
    std::vector<uint16_t> samples;
    std::vector<uint8_t> profile;
    uint16_t compression = 1;          // TIFF only
    std::vector<uint16_t> extraTypes;  // TIFF only

    int samplesPerPixel() const { return colour + extra; }
    uint16_t at(int x, int y, int c) const { return samples[(size_t(y) * width + x) * samplesPerPixel() + c]; }
};

// Samples from a fixed pseudo-random sequence over the full range of the bit depth.
RawImage makeImage(int width, int height, int colour, int extra, int bits, uint32_t seed = 1);

void writePng(const std::string& path, const RawImage& image, bool interlaced = false);
// mode "wb" writes a big-endian file.
void writeTiff(const std::string& path, const RawImage& image, bool tiled = false, const char* mode = "w");
RawImage readPng(const std::string& path);
RawImage readTiff(const std::string& path);

// ICC profiles made by LittleCMS.
std::vector<uint8_t> srgbProfile();
std::vector<uint8_t> greyProfile();

std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A fresh folder under the system's temporary folder, removed with its files at destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> names() const;

private:
    std::string path_;
};

}  // namespace ovtest
