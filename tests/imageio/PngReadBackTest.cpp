// The PNG files the library writes, read back by other programs than the libpng that wrote them:
// ImageMagick and Python's imaging library decode exactly the samples that were saved, at 8 and
// 16 bits, for noise (which the compression cannot shorten) and for smooth photographic rows
// (which its run-length matching shortens most).
#include "RawImage.h"
#include "ovImageIO.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace ovtest;

namespace {

constexpr const char* kImageMagick = "/usr/bin/convert";
// Debian's own Python, which the distribution's imaging library belongs to.
constexpr const char* kPython = "/usr/bin/python3";

bool runs(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Smooth rows with flat stretches, as a flattened photograph has them.
RawImage smoothImage(int width, int height, int bits)
{
    RawImage image;
    image.width = width;
    image.height = height;
    image.bits = bits;
    const int top = (1 << bits) - 1;
    image.samples.resize(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int band = (x / 37 + y / 23 + c) % 5;
                image.samples[(std::size_t(y) * width + x) * 3 + c] =
                    uint16_t(band * top / 4 + (band == 4 ? 0 : x % 3));
            }
    return image;
}

// The samples as ImageMagick's raw RGB output holds them: bytes, or 16-bit values high byte first.
std::vector<uint8_t> rawBytes(const RawImage& image, bool highBytesOnly = false)
{
    std::vector<uint8_t> bytes;
    for (const uint16_t s : image.samples) {
        if (image.bits == 8) {
            bytes.push_back(uint8_t(s));
        } else if (highBytesOnly) {
            bytes.push_back(uint8_t(s >> 8));
        } else {
            bytes.push_back(uint8_t(s >> 8));
            bytes.push_back(uint8_t(s & 0xFF));
        }
    }
    return bytes;
}

struct ReadBackCase {
    const char* name;
    int bits;
    bool noise;
};

class PngReadBack : public testing::TestWithParam<ReadBackCase> {};

TEST_P(PngReadBack, OtherProgramsReadTheSavedSamples)
{
    const ReadBackCase& c = GetParam();
    if (!std::filesystem::exists(kImageMagick) || !runs(std::string(kPython) + " -c 'import PIL'"))
        GTEST_SKIP() << "ImageMagick or Python's imaging library is not installed (scripts/install-deps.sh)";
    TempFolder folder;
    const RawImage source = c.noise ? makeImage(301, 203, 3, 0, c.bits, 7) : smoothImage(301, 203, c.bits);
    writePng(folder.file("in.png"), source);
    ImageIODesc desc{};
    ASSERT_EQ(ovImageLoad(folder.file("in.png").c_str(), &desc, nullptr, 0), 0);
    ASSERT_EQ(ovImageSave(folder.file("out.png").c_str(), &desc, 0), 0);
    ovImageRelease(&desc);

    EXPECT_EQ(readPng(folder.file("out.png")).samples, source.samples) << "libpng";

    ASSERT_TRUE(runs(std::string(kImageMagick) + " " + folder.file("out.png") + " -depth " + std::to_string(c.bits) +
                     " -endian MSB rgb:" + folder.file("magick.raw")));
    EXPECT_EQ(readBytes(folder.file("magick.raw")), rawBytes(source)) << "ImageMagick";

    // The imaging library reads 16-bit RGB as 8-bit RGB: the high bytes.
    ASSERT_TRUE(
        runs(std::string(kPython) + " -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); " +
             "im.load(); assert im.size == (301, 203), im.size; open(sys.argv[2], 'wb').write(im.tobytes())\" " +
             folder.file("out.png") + " " + folder.file("python.raw")));
    EXPECT_EQ(readBytes(folder.file("python.raw")), rawBytes(source, true)) << "Python";
}

INSTANTIATE_TEST_SUITE_P(Files, PngReadBack,
                         testing::Values(ReadBackCase{"Noise8", 8, true}, ReadBackCase{"Smooth8", 8, false},
                                         ReadBackCase{"Noise16", 16, true}, ReadBackCase{"Smooth16", 16, false}),
                         [](const testing::TestParamInfo<ReadBackCase>& info) { return std::string(info.param.name); });

}  // namespace
