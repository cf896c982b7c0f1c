/*
 * Drives the two display exports on a 2 x 2 RGB8 image whose rows are padded to 8 bytes. Both must
 * write each pixel as blue, green, red and 255 into rows of 12 bytes and leave the bytes after the
 * pixels alone. The fixture's display helper picks the plain export when no profile pair is given
 * and the managed one otherwise. It checks the result code and returns the output buffer for
 * comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LoadedEngine.h"
#include "ovibrevinor30.h"

namespace {

using ov::test::LoadedEngine;

// The editor's calls: a padded host image record into a padded 32-bit display image.
class DisplayExports : public LoadedEngine {
protected:
    void SetUp() override
    {
        plain = resolve<PSImage2QImageFunc>("PSImage2QImage");
        managed = resolve<PSImageICC2QImageFunc>("PSImageICC2QImage");
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(managed, nullptr);
        // Two pixels (10, 20, 30) and (1, 2, 3), rows of 8 bytes.
        pixels = {10, 20, 30, 1, 2, 3, 0xEE, 0xEE, 40, 50, 60, 4, 5, 6, 0xEE, 0xEE};
        image = {PS_RGB8, pixels.data(), 8, 2, 2, 1};
    }

    std::vector<uint8_t> display(const IccProfilePair* profiles, int32_t expected, float scale = 1.0f)
    {
        // Prefilled with 0xCD so that any byte written past the 8 pixel bytes of an output row
        // shows up in the comparison.
        std::vector<uint8_t> out(2 * 12, 0xCD);  // rows of 12 bytes for 2 pixels
        const int32_t result = profiles == nullptr ? plain(&image, out.data(), 12, 2, 2, scale)
                                                   : managed(profiles, &image, out.data(), 12, 2, 2, scale);
        EXPECT_EQ(result, expected);
        return out;
    }

    PSImage2QImageFunc plain = nullptr;
    PSImageICC2QImageFunc managed = nullptr;
    std::vector<uint8_t> pixels;
    PSImage image{};
};

TEST_F(DisplayExports, PlainConversionWritesBlueGreenRed255)
{
    const std::vector<uint8_t> expected = {30, 20, 10, 255, 3, 2, 1, 255, 0xCD, 0xCD, 0xCD, 0xCD,
                                           60, 50, 40, 255, 6, 5, 4, 255, 0xCD, 0xCD, 0xCD, 0xCD};
    EXPECT_EQ(display(nullptr, 1), expected);
    const IccProfilePair none{nullptr, 0, nullptr, 0};
    // A pair holding no profile at all gives result 1 and the same bytes as the plain export.
    EXPECT_EQ(display(&none, 1), expected);
    // A damaged profile: -2, and the image is still shown without colour management.
    const uint8_t junk[200] = {1, 2, 3};
    const IccProfilePair damaged{junk, sizeof junk, nullptr, 0};
    EXPECT_EQ(display(&damaged, -2), expected);
}

TEST_F(DisplayExports, UnusableCallsGiveMinusThree)
{
    std::vector<uint8_t> out(24, 0xCD);
    const IccProfilePair none{nullptr, 0, nullptr, 0};
    EXPECT_EQ(plain(nullptr, out.data(), 12, 2, 2, 1.0f), -3);
    EXPECT_EQ(managed(&none, nullptr, out.data(), 12, 2, 2, 1.0f), -3);
    // Gray8 is rejected by both exports; only the result code is checked here, since display()
    // fills and returns a buffer of its own.
    image.type = PS_GRAY8;
    display(nullptr, -3);
    display(&none, -3);
    image.type = PS_RGB8;
    // A zero, negative or NaN scale is rejected the same way as a missing image.
    for (float scale : {0.0f, -1.0f, std::nanf("")}) {
        display(nullptr, -3, scale);
        display(&none, -3, scale);
    }
    // Only the two null-image calls above were given this buffer, and neither wrote to it.
    EXPECT_EQ(out, std::vector<uint8_t>(24, 0xCD));
}

}  // namespace
