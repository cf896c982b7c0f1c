/*
 * Checks the auto-level and colour conversion routines on small 8-bit RGB images with padded rows:
 * the preview gain in eighths and its rounding, the chroma stretch on single planes and on pairs,
 * the 601 YCbCr conversion both ways, and each mode of rgbToYCbCrAutoLevel. Expected bytes are
 * worked by hand from channel means, gains and offsets, with the arithmetic traced beside them.
 * After each call on an RgbImage, paddingIntact confirms that only the 3 * width pixel bytes of
 * each row were written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "autolevel/ChromaStretch.h"
#include "autolevel/PreviewAutoLevel.h"
#include "autolevel/YCbCrAutoLevel.h"
#include "image/Img.h"
#include "primitives/YCbCrConversion.h"

namespace ov {
namespace {

// An interleaved 8-bit RGB image whose rows carry 5 padding bytes that must never change.
struct RgbImage {
    static constexpr int32_t kPadding = 5;
    static constexpr uint8_t kPad = 0xEE;

    // Fills every byte with kPad, then zeroes the 3 * width pixel bytes of each row, so only the 5
    // trailing bytes keep the pad value; width 4 gives rows of 17 bytes, 12 of them pixels.
    RgbImage(int32_t width, int32_t height)
        : width(width), height(height), rowBytes(3 * width + kPadding),
          bytes(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), kPad)
    {
        for (int32_t y = 0; y < height; ++y)
            std::fill_n(bytes.begin() + static_cast<ptrdiff_t>(y) * rowBytes, 3 * width, uint8_t{0});
    }
    // Pixel (x, y) starts at y * rowBytes + 3 * x, red first.
    uint8_t* at(int32_t x, int32_t y) { return bytes.data() + static_cast<ptrdiff_t>(y) * rowBytes + 3 * x; }
    void set(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b)
    {
        uint8_t* p = at(x, y);
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
    // Passes data, row step, width and height, so the routines reach the padding only through the
    // step.
    Rgb8Image view() { return {bytes.data(), rowBytes, width, height}; }
    // Reads only the bytes past 3 * width in each row.
    bool paddingIntact() const
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t i = 3 * width; i < rowBytes; ++i)
                if (bytes[static_cast<size_t>(y) * rowBytes + i] != kPad)
                    return false;
        return true;
    }

    int32_t width, height, rowBytes;
    std::vector<uint8_t> bytes;
};

// Gives each channel its own slope so the channel means differ; on 9 x 7 blue has the largest
// mean, 235, red 31 and green 13.
RgbImage colourRamp(int32_t width, int32_t height)
{
    RgbImage image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.set(x, y, static_cast<uint8_t>(7 * x + y), static_cast<uint8_t>(3 * y + x),
                      static_cast<uint8_t>(255 - 5 * x));
    return image;
}

// ---- ovPreviewAutoLevel ----------------------------------------------------------------------

TEST(PreviewAutoLevel, GainInEighthsRoundsHalvesToEven)
{
    // Channel means 40, 60 and 50; target 120 gives f = 1.99999..., k = 15, gain 1.875.
    RgbImage image(4, 1);
    image.set(0, 0, 4, 12, 50);
    image.set(1, 0, 76, 108, 50);
    image.set(2, 0, 40, 60, 50);
    image.set(3, 0, 40, 60, 50);
    previewAutoLevel(image.view(), 120.0f);
    // At gain 1.875 the other halves also go to even: 76 -> 142.5 -> 142, 108 -> 202.5 -> 202, 60
    // -> 112.5 -> 112, while blue 50 -> 93.75 -> 94.
    const uint8_t expected[4][3] = {{8, 22, 94}, {142, 202, 94}, {75, 112, 94}, {75, 112, 94}};
    for (int32_t x = 0; x < 4; ++x)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(image.at(x, 0)[k], expected[x][k]) << x << "," << k;  // 4 -> 7.5 -> 8, 12 -> 22.5 -> 22
    EXPECT_TRUE(image.paddingIntact());
}

TEST(PreviewAutoLevel, GainSaturatesAtTheTopLevel)
{
    RgbImage image(2, 1);
    image.set(0, 0, 200, 0, 0);
    image.set(1, 0, 10, 0, 0);
    previewAutoLevel(image.view(), 210.0f);  // mean 105: f just below 2, k = 15
    EXPECT_EQ(image.at(0, 0)[0], 255);       // 375
    EXPECT_EQ(image.at(1, 0)[0], 19);        // 18.75
}

TEST(PreviewAutoLevel, TargetAtOrBelowTheBrightestMeanChangesNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // On the 9 x 7 ramp the blue mean is 235, so every listed target is below it; NaN also leaves
    // every byte, padding included, unchanged.
    for (float target : {60.0f, 10.0f, 0.0f, -5.0f, nan}) {
        RgbImage image = colourRamp(9, 7);
        const std::vector<uint8_t> before = image.bytes;
        previewAutoLevel(image.view(), target);
        EXPECT_EQ(image.bytes, before) << target;
    }
}

TEST(PreviewAutoLevel, NearlyBlackImageGetsTheLargestGain)
{
    // Means 0 with target 1: f = 10000, k = 250 (gain 31.25).
    RgbImage black(10, 10);
    // All zeros stay zero whatever the gain.
    const std::vector<uint8_t> before = black.bytes;
    previewAutoLevel(black.view(), 1.0f);
    EXPECT_EQ(black.bytes, before);

    // One lit pixel among 100000 keeps every mean near 0, so the gain reaches its cap of 250
    // eighths.
    RgbImage almost(1000, 100);
    almost.set(3, 4, 1, 2, 8);
    previewAutoLevel(almost.view(), 1.0f);
    EXPECT_EQ(almost.at(3, 4)[0], 31);  // 31.25
    EXPECT_EQ(almost.at(3, 4)[1], 62);  // 62.5 to even
    EXPECT_EQ(almost.at(3, 4)[2], 250);

    // A huge or infinite target keeps k at 250 (no overflow in the conversion).
    for (float target : {1e30f, std::numeric_limits<float>::infinity()}) {
        RgbImage image(1, 1);
        image.set(0, 0, 1, 0, 0);
        previewAutoLevel(image.view(), target);
        EXPECT_EQ(image.at(0, 0)[0], 31);
    }
}

// ---- Chroma contrast -------------------------------------------------------------------------

// A one-row chroma plane: the given samples, then `rest` up to `size` samples.
std::vector<uint8_t> planeOf(std::initializer_list<uint8_t> first, int32_t size, uint8_t rest)
{
    // size must be at least the number of given samples, or the copy runs past the vector.
    std::vector<uint8_t> plane(static_cast<size_t>(size), rest);
    std::copy(first.begin(), first.end(), plane.begin());
    return plane;
}

PlaneView<uint8_t> viewOf(std::vector<uint8_t>& plane)
{
    // One row whose step equals its length.
    return {plane.data(), static_cast<ptrdiff_t>(plane.size()), static_cast<int32_t>(plane.size()), 1};
}

TEST(ChromaStretch, NeutralPlaneWithTargetTenGetsGainTen)
{
    // m = 0 and f = t = 10: k = 80, 1024 / k = 12, so p -> (p - 116) * 10.
    std::vector<uint8_t> plane = planeOf({}, 16, 128);
    EXPECT_EQ(stretchChroma(viewOf(plane), 10), 1);
    for (int32_t x = 0; x < 16; ++x)
        EXPECT_EQ(plane[x], 120);
}

TEST(ChromaStretch, PairSharesOneGainFromTheSamplesAboveNeutral)
{
    // Cb: 130 and 100 among 128s, m = max(2 / 21, 0) = 0.095; t = 11: f = 10.04, k = 80.
    std::vector<uint8_t> cb = planeOf({130, 100}, 21, 128);
    std::vector<uint8_t> cr = planeOf({0, 127}, 21, 128);  // below neutral: does not count
    EXPECT_EQ(stretchChromaPair(viewOf(cb), viewOf(cr), 11), 1);
    // Both planes map p to (p - 116) * 10, clamped at 0: Cb 130 -> 140, 100 -> 0, and Cr 127 ->
    // 110, 128 -> 120.
    EXPECT_EQ(cb[0], 140);
    EXPECT_EQ(cb[1], 0);
    EXPECT_EQ(cb[2], 120);
    EXPECT_EQ(cr[0], 0);
    EXPECT_EQ(cr[1], 110);
    EXPECT_EQ(cr[2], 120);
}

TEST(ChromaStretch, SmallGainOrTargetBelowOneLeavesThePlane)
{
    std::vector<uint8_t> plane = planeOf({100, 140, 7}, 3, 128);
    const std::vector<uint8_t> before = plane;
    // Targets 0 and -3 return 0; the next call returns 1 yet changes no sample, so the status does
    // not tell whether bytes changed.
    EXPECT_EQ(stretchChroma(viewOf(plane), 0), 0);
    EXPECT_EQ(stretchChroma(viewOf(plane), -3), 0);
    // Spread max(12 / 3, (28 + 121) / 3) = 49.7: f = 20 / 50.7 is below 1.12.
    EXPECT_EQ(stretchChroma(viewOf(plane), 20), 1);
    EXPECT_EQ(plane, before);
    EXPECT_EQ(stretchChromaPair(viewOf(plane), viewOf(plane), 0), 0);
}

TEST(ChromaStretch, LargeTargetIsCappedAtGainFifteen)
{
    // k = 120: 1024 / 120 = 8, p -> (p - 120) * 15.
    std::vector<uint8_t> plane = planeOf({128, 129, 121, 120, 137}, 5, 128);
    EXPECT_EQ(stretchChroma(viewOf(plane), INT_MAX), 1);
    // (128 - 120) * 15 = 120, then 129 -> 135, 121 -> 15, 120 -> 0 and 137 -> 255.
    const uint8_t expected[5] = {120, 135, 15, 0, 255};
    for (int32_t x = 0; x < 5; ++x)
        EXPECT_EQ(plane[x], expected[x]) << x;
}

// ---- YCbCr -----------------------------------------------------------------------------------

TEST(YCbCr601, KnownColoursAndRoundTripWithinTwoLevels)
{
    // Every colour on a grid of step 5, one image row per red level.
    constexpr int32_t kLevels = 52;  // 0, 5, ..., 255
    // Column g * 52 + b of row r holds (5r, 5g, 5b), so 2704 columns by 52 rows hold all 140608
    // colours.
    RgbImage image(kLevels * kLevels, kLevels);
    for (int32_t r = 0; r < kLevels; ++r)
        for (int32_t g = 0; g < kLevels; ++g)
            for (int32_t b = 0; b < kLevels; ++b)
                image.set(g * kLevels + b, r, static_cast<uint8_t>(5 * r), static_cast<uint8_t>(5 * g),
                          static_cast<uint8_t>(5 * b));
    GIMG<uint8_t> y(image.width, image.height), cb(image.width, image.height), cr(image.width, image.height);
    // The RGB input is read straight from the padded bytes with its row step; each output plane is
    // written through its roiView.
    rgbToYCbCr601(image.bytes.data(), image.rowBytes, roiView(y), roiView(cb), roiView(cr));
    // Black, white and pure red.
    EXPECT_EQ(y.pixel(0, 0)[0], 16);
    EXPECT_EQ(cb.pixel(0, 0)[0], 128);
    EXPECT_EQ(y.pixel(kLevels * kLevels - 1, kLevels - 1)[0], 235);
    EXPECT_EQ(cr.pixel(kLevels * kLevels - 1, kLevels - 1)[0], 128);
    EXPECT_EQ(y.pixel(0, kLevels - 1)[0], 82);    // 81.535
    EXPECT_EQ(cb.pixel(0, kLevels - 1)[0], 90);   // 90.26
    EXPECT_EQ(cr.pixel(0, kLevels - 1)[0], 240);  // 239.945

    RgbImage back(image.width, image.height);
    // back starts with zeroed pixels and padded rows, so paddingIntact checks that the inverse
    // writes only pixels.
    yCbCrToRgb601(roiView(y), roiView(cb), roiView(cr), back.bytes.data(), back.rowBytes);
    int worst = 0;
    // The loop also covers the padding, where both images hold kPad and differ by 0.
    for (size_t i = 0; i < image.bytes.size(); ++i)
        worst = std::max(worst, std::abs(int{image.bytes[i]} - int{back.bytes[i]}));
    EXPECT_LE(worst, 2);
    EXPECT_TRUE(back.paddingIntact());
}

// ---- ovRGB2YCbCrAutoLevel --------------------------------------------------------------------

TEST(YCbCrAutoLevel, ModesOutsideZeroToFourChangeNothing)
{
    // Modes outside 0 to 4 return 0 and leave every byte as it was.
    for (int32_t mode : {5, -1, 100, INT_MIN, INT_MAX}) {
        RgbImage image = colourRamp(6, 4);
        const std::vector<uint8_t> before = image.bytes;
        EXPECT_EQ(rgbToYCbCrAutoLevel(image.view(), mode, 200), 0) << mode;
        EXPECT_EQ(image.bytes, before);
    }
    for (int32_t mode : {0, 1}) {
        // Mode 0 with target 1 levels nothing; so does mode 1 after showing the luma.
        RgbImage image = colourRamp(6, 4);
        const std::vector<uint8_t> before = image.bytes;
        // Only mode 0 is checked for unchanged bytes, since mode 1 replaces each pixel with its
        // luma.
        EXPECT_EQ(rgbToYCbCrAutoLevel(image.view(), mode, 1), 1);
        if (mode == 0) {
            EXPECT_EQ(image.bytes, before);
        }
    }
}

TEST(YCbCrAutoLevel, EachModeShowsItsComponent)
{
    struct Case {
        int32_t mode;
        uint8_t red[3];   // what pure red (255, 0, 0) becomes, target 0
        uint8_t grey[3];  // what grey (100, 100, 100) becomes
    };
    // Target 0 levels nothing, so each row shows the mode's component alone: mode 0 the image
    // unchanged, modes 1, 3 and 4 Y, Cb and Cr copied to all three channels, and mode 2 RGB
    // rebuilt from the chroma with luma fixed at 128.
    const Case cases[] = {
        {0, {255, 0, 0}, {100, 100, 100}},
        {1, {82, 82, 82}, {102, 102, 102}},  // Y of grey 100: 101.9
        {3, {90, 90, 90}, {128, 128, 128}},
        {4, {240, 240, 240}, {128, 128, 128}},
        // Chroma over luma 128: grey becomes 1.164 x 112 = 130.4; red (Cb 90, Cr 240) gives
        // 309.1, 54.2 and 53.7.
        {2, {255, 54, 54}, {130, 130, 130}},
    };
    for (const Case& c : cases) {
        RgbImage image(2, 1);
        image.set(0, 0, 255, 0, 0);
        image.set(1, 0, 100, 100, 100);
        // Every mode from 0 to 4 returns 1 here.
        EXPECT_EQ(rgbToYCbCrAutoLevel(image.view(), c.mode, 0), 1);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(image.at(0, 0)[k], c.red[k]) << "mode " << c.mode << " channel " << k;
            EXPECT_EQ(image.at(1, 0)[k], c.grey[k]) << "mode " << c.mode << " channel " << k;
        }
        EXPECT_TRUE(image.paddingIntact());
    }
}

TEST(YCbCrAutoLevel, TargetAboveOneLevelsTheShownComponent)
{
    // Mode 1: the luma of grey 40 (50.3 -> 50) with target 100: f = 2.0, k = 15, 50 -> 93.75 -> 94.
    RgbImage luma(3, 2);
    for (int32_t i = 0; i < 6; ++i)
        luma.set(i % 3, i / 3, 40, 40, 40);
    EXPECT_EQ(rgbToYCbCrAutoLevel(luma.view(), 1, 100), 1);
    // Every pixel holds the same grey, so the green byte of the last one stands for all.
    EXPECT_EQ(luma.at(2, 1)[1], 94);

    // Mode 0 is the preview gain itself.
    RgbImage a = colourRamp(8, 8), b = colourRamp(8, 8);
    EXPECT_EQ(rgbToYCbCrAutoLevel(a.view(), 0, 250), 1);
    previewAutoLevel(b.view(), 250.0f);
    EXPECT_EQ(a.bytes, b.bytes);

    // Mode 3 on neutral grey: Cb 128 everywhere with target 10 -> 120.
    RgbImage grey(4, 4);
    for (int32_t i = 0; i < 16; ++i)
        grey.set(i % 4, i / 4, 77, 77, 77);
    EXPECT_EQ(rgbToYCbCrAutoLevel(grey.view(), 3, 10), 1);
    // Neutral Cb of 128 goes to 120 as in the chroma tests, and mode 3 shows it in the red byte as
    // well.
    EXPECT_EQ(grey.at(3, 3)[0], 120);
}

}  // namespace
}  // namespace ov
