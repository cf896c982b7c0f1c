/*
 * Builds host images of any size from the bundled sample photograph. `photo` reads the PNG once
 * into a function-local static, from $OV_SOURCE_DIR or the built-in default folder. `samplePhoto`
 * tiles the photograph by mirror reflection. It writes 8-bit samples unchanged, or times 128 for
 * the 16-bit type.
 */
#include "support/SamplePhoto.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "PngFile.h"

namespace ov::test {

namespace {

const RgbImage& photo()
{
    // The static is initialised on the first call that succeeds; if reading throws, it stays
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

// Mirror repetition: 0 1 ... n-1 n-1 ... 1 0 0 1 ...
int32_t mirrored(int32_t i, int32_t n)
{
    // With n = 3, i = 0..5 give 0 1 2 2 1 0, and i = 7 gives k = 1 and so 1; i is expected to be
    // non-negative.
    const int32_t period = 2 * n;
    const int32_t k = i % period;
    return k < n ? k : period - 1 - k;
}

}  // namespace

HostImage samplePhoto(int32_t type, int32_t width, int32_t height)
{
    const RgbImage& source = photo();
    HostImage image(type, width, height, 7);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = source.pixels.data() + static_cast<size_t>(mirrored(y, source.height)) * source.rowBytes();
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = row[static_cast<size_t>(mirrored(x, source.width)) * 3 + c];
                // Times 128 puts 255 at 32640, below 32768.
                image.setSample(x, y, c, image.wide() ? v * 128 : v);
            }
    }
    return image;
}

}  // namespace ov::test
