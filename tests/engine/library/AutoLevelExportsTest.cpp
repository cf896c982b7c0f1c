/*
 * Checks the two auto-level exports resolved from the loaded engine on small 8-bit RGB buffers
 * with padded rows. ovPreviewAutoLevel scales the image in place and returns 1.
 * ovRGB2YCbCrAutoLevel takes a mode and a target; it returns 0 for modes 5 and -1 and 1 for mode
 * 3. Both give -3 for images they cannot use, and the padding behind each row must survive every
 * call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LoadedEngine.h"
#include "ovibrevinor30.h"

namespace {

using ov::test::LoadedEngine;

class AutoLevelExports : public LoadedEngine {
protected:
    void SetUp() override
    {
        autoLevel = resolve<OvPreviewAutoLevelFunc>("ovPreviewAutoLevel");
        yCbCr = resolve<OvRGB2YCbCrAutoLevelFunc>("ovRGB2YCbCrAutoLevel");
        ASSERT_NE(autoLevel, nullptr);
        ASSERT_NE(yCbCr, nullptr);
    }

    OvPreviewAutoLevelFunc autoLevel = nullptr;
    OvRGB2YCbCrAutoLevelFunc yCbCr = nullptr;
};

TEST_F(AutoLevelExports, GainOfAPaddedPreview)
{
    // Two rows of two pixels, rows of 8 bytes; channel means 40, 60 and 50, target 120: k = 15.
    std::vector<uint8_t> rgb = {4, 12, 50, 76, 108, 50, 0xEE, 0xEE, 40, 60, 50, 40, 60, 50, 0xEE, 0xEE};
    EXPECT_EQ(autoLevel(rgb.data(), 8, 2, 2, 120.0f), 1);
    // Only the first six bytes of each row change and the two 0xEE padding bytes come back as they
    // were, so the export steps through rows by rowBytes and touches only width times three bytes.
    EXPECT_EQ(rgb, (std::vector<uint8_t>{8, 22, 94, 142, 202, 94, 0xEE, 0xEE, 75, 112, 94, 75, 112, 94, 0xEE, 0xEE}));

    EXPECT_EQ(yCbCr(rgb.data(), 8, 2, 2, 5, 120), 0);
    EXPECT_EQ(yCbCr(rgb.data(), 8, 2, 2, -1, 120), 0);
    // Mode 3 with target 0 returns 1 and leaves the first pixel with equal first and second
    // samples, while the padding stays 0xEE.
    EXPECT_EQ(yCbCr(rgb.data(), 8, 2, 2, 3, 0), 1);
    EXPECT_EQ(rgb[0], rgb[1]);
    EXPECT_EQ(rgb[6], 0xEE);
}

TEST_F(AutoLevelExports, UnusableImagesGiveMinusThree)
{
    std::vector<uint8_t> rgb(12, 7);
    struct Call {
        uint8_t* pixels;
        int32_t rowBytes, width, height;
    };
    // Each case breaks one rule: a null buffer, a zero or negative width or height, rows of 5
    // bytes (shorter than 2 pixels times 3), or negative rowBytes.
    for (const Call& c :
         {Call{nullptr, 6, 2, 2}, Call{rgb.data(), 6, 0, 2}, Call{rgb.data(), 6, 2, 0}, Call{rgb.data(), 6, -2, 2},
          Call{rgb.data(), 6, 2, -1}, Call{rgb.data(), 5, 2, 2}, Call{rgb.data(), -6, 2, 2}}) {
        EXPECT_EQ(autoLevel(c.pixels, c.rowBytes, c.width, c.height, 100.0f), -3);
        // Every mode from 0 to 4 gets the same -3, so the image check does not depend on the mode.
        for (int32_t mode = 0; mode <= 4; ++mode)
            EXPECT_EQ(yCbCr(c.pixels, c.rowBytes, c.width, c.height, mode, 100), -3);
    }
    // None of the rejected calls wrote to the buffer.
    EXPECT_EQ(rgb, std::vector<uint8_t>(12, 7));
}

}  // namespace
