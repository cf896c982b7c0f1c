/*
 * Tests turning host images (RGB or XRGB, 8 or 16 bits) into a display image of B, G, R, A bytes,
 * both plain and colour-managed with ICC profiles, with resizing by a scale. DisplayImage fills
 * every byte with a sentinel, so any pixel a conversion leaves alone can be seen, and whole images
 * are compared byte for byte. The expected results are 1 for success, -3 for an unusable call that
 * writes nothing, and -2 when a profile cannot be used for 8-bit input, with the plain conversion
 * still shown. Colour-managed output is checked against the plain conversion of an equivalent
 * image, and a last test compares one and eight OpenMP threads.
 */
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "HostImage.h"
#include "IccProfiles.h"
#include "display/ColourManagedConversion.h"
#include "display/DisplayConversion.h"
#include "display/IccTransform.h"
#include "display/PackedRgbCopy.h"

namespace ov {
namespace {

using test::HostImage;

constexpr uint8_t kSentinel = 0xCD;

// A display image B, G, R, A in a buffer of exactly its size, filled with the sentinel.
struct DisplayImage {
    // Exactly width x 4 x height bytes with no row padding, so the row step is 4 x width.
    DisplayImage(int32_t width, int32_t height)
        : width(width), height(height), bytes(static_cast<size_t>(width) * 4 * static_cast<size_t>(height), kSentinel)
    {}
    // The row step is 4 x width, with no padding between rows.
    Pixels8u4View view() { return {bytes.data(), ptrdiff_t{4} * width, width, height}; }
    const uint8_t* at(int32_t x, int32_t y) const { return bytes.data() + (static_cast<size_t>(y) * width + x) * 4; }
    // Compares the bytes only; two images of different sizes have different byte counts and so
    // differ.
    bool operator==(const DisplayImage& other) const { return bytes == other.bytes; }
    // Where two images differ, for the failure message.
    friend void PrintTo(const DisplayImage& image, std::ostream* os)
    {
        *os << image.width << " x " << image.height << " display image";
    }

    int32_t width, height;
    std::vector<uint8_t> bytes;
};

HostImageView viewOf(const HostImage& image)
{
    return {image.type, image.bytes.data(), image.rowBytes, image.width, image.height};
}

HostImage randomImage(int32_t type, int32_t width, int32_t height, uint32_t seed)
{
    HostImage image(type, width, height, 0, 0xA5);
    std::mt19937 random(seed);
    // 16-bit samples run from 0 to 32768, 8-bit ones from 0 to 255.
    const uint32_t top = psBytesPerSample(type) == 2 ? 32768 : 255;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            for (int k = 0; k < 3; ++k)
                image.setColour(x, y, k, random() % (top + 1));
            // For types whose colour starts at sample 1, sample 0 is set to 77; if the conversion
            // showed it, the results would change.
            if (psFirstColourSample(type) == 1)
                image.setSample(x, y, 0, 77);  // no colour sample: must not show
        }
    return image;
}

DisplayImage plainConversion(const HostImage& image, int32_t width, int32_t height, float scale)
{
    DisplayImage out(width, height);
    EXPECT_EQ(convertToDisplay(viewOf(image), out.view(), scale), 1);
    return out;
}

// The display pixel of host colour (r, g, b).
void expectPixel(const uint8_t* p, uint8_t r, uint8_t g, uint8_t b)
{
    // Display order is blue, green, red, then alpha 255.
    EXPECT_EQ(p[0], b);
    EXPECT_EQ(p[1], g);
    EXPECT_EQ(p[2], r);
    EXPECT_EQ(p[3], 255);
}

// ---- The plain conversion --------------------------------------------------------------------

TEST(DisplayConversion, EightBitPixelBecomesBlueGreenRed255)
{
    for (int32_t type : {PS_RGB8, PS_XRGB8}) {
        HostImage image(type, 1, 1, 0, 0xA5);
        image.setColour(0, 0, 0, 10);
        image.setColour(0, 0, 1, 20);
        image.setColour(0, 0, 2, 30);
        DisplayImage out(1, 1);
        ASSERT_EQ(convertToDisplay(viewOf(image), out.view(), 1.0f), 1);
        expectPixel(out.at(0, 0), 10, 20, 30);
    }
}

TEST(DisplayConversion, SixteenBitSamplesTakeTheirTopBitsAndFullIntensityIsWhite)
{
    const uint32_t samples[] = {32768, 32767, 128, 127, 65535, 0, 256};
    // The table matches the sample shifted right by 7 and capped at 255: 128 gives 1, 127 gives 0,
    // 256 gives 2, and 32767, 32768 and 65535 give 255.
    const uint8_t levels[] = {255, 255, 1, 0, 255, 0, 2};
    for (int32_t type : {PS_RGB16, PS_XRGB16}) {
        HostImage image(type, 7, 1, 0, 0xA5);
        for (int32_t x = 0; x < 7; ++x)
            for (int k = 0; k < 3; ++k)
                image.setColour(x, 0, k, samples[x]);
        DisplayImage out(7, 1);
        ASSERT_EQ(convertToDisplay(viewOf(image), out.view(), 1.0f), 1);
        for (int32_t x = 0; x < 7; ++x)
            expectPixel(out.at(x, 0), levels[x], levels[x], levels[x]);
    }
}

TEST(DisplayConversion, XrgbTypesShowTheSamplesAfterTheFirst)
{
    // The same colours as RGB and as X-RGB give the same display pixels.
    for (auto [rgb, xrgb] : {std::pair{PS_RGB8, PS_XRGB8}, std::pair{PS_RGB16, PS_XRGB16}}) {
        const HostImage packed = randomImage(rgb, 13, 5, 3);
        HostImage wide(xrgb, 13, 5, 0, 0xA5);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 13; ++x)
                for (int k = 0; k < 3; ++k)
                    wide.setColour(x, y, k, const_cast<HostImage&>(packed).colour(x, y, k));
        for (float scale : {1.0f, 2.0f}) {
            // A 26 x 10 target at scale 1 is larger than the 13 x 5 image, so the sentinel bytes
            // outside it must match as well.
            EXPECT_EQ(plainConversion(wide, 26, 10, scale), plainConversion(packed, 26, 10, scale));
            // sRGB bytes on both sides are an exact identity.
            const std::vector<uint8_t> srgb = test::srgbProfile();
            const IccProfilePair sameProfiles{srgb.data(), static_cast<int32_t>(srgb.size()), srgb.data(),
                                              static_cast<int32_t>(srgb.size())};
            DisplayImage managed(26, 10);
            // With the same sRGB profile on both sides, the managed result must equal the plain
            // one bit for bit.
            ASSERT_EQ(convertToDisplayWithProfiles(&sameProfiles, viewOf(wide), managed.view(), scale), 1);
            EXPECT_EQ(managed, plainConversion(packed, 26, 10, scale));
        }
    }
}

TEST(DisplayConversion, WithoutResizeOnlyTheOverlapOfImageAndDestinationIsWritten)
{
    const HostImage image = randomImage(PS_RGB8, 100, 100, 1);
    // 50 columns cut the 100-wide image short; rows 100 to 199 lie below the image and must keep
    // the sentinel.
    DisplayImage out(50, 200);
    ASSERT_EQ(convertToDisplay(viewOf(image), out.view(), 1.0f), 1);
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 50; ++x) {
            const uint8_t* p = out.at(x, y);
            if (y < 100) {
                ASSERT_EQ(p[3], 255);
                // Red sits in byte 2 of the display pixel.
                ASSERT_EQ(p[2], const_cast<HostImage&>(image).colour(x, y, 0));
            } else {
                ASSERT_EQ(p[0], kSentinel);
                ASSERT_EQ(p[3], kSentinel) << "row " << y << " is outside the image";
            }
        }
}

TEST(DisplayConversion, ScalesWithinOnePercentOfOneDoNotResize)
{
    const HostImage image = randomImage(PS_RGB8, 8, 6, 2);
    const DisplayImage unscaled = plainConversion(image, 8, 6, 1.0f);
    // Scales 1.005 and 0.995 are within 1% of 1 and must give the unscaled image; 1.02 must not.
    EXPECT_EQ(plainConversion(image, 8, 6, 1.005f), unscaled);
    EXPECT_EQ(plainConversion(image, 8, 6, 0.995f), unscaled);
    EXPECT_NE(plainConversion(image, 8, 6, 1.02f), unscaled);

    // 0.5 resizes: every second pixel of every second row.
    const DisplayImage half = plainConversion(image, 4, 3, 0.5f);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(std::memcmp(half.at(x, y), unscaled.at(2 * x, 2 * y), 4), 0) << x << "," << y;
}

TEST(DisplayResize, DoublingKeepsEverySourcePixelOnItsCornerAndWritesEveryPixel)
{
    // 101 x 81 from 50 x 40 at scale 2 is larger than image x scale: the last column and row
    // repeat the image's last pixel column and row.
    const HostImage image = randomImage(PS_RGB8, 50, 40, 4);
    const DisplayImage unscaled = plainConversion(image, 50, 40, 1.0f);
    const DisplayImage doubled = plainConversion(image, 101, 81, 2.0f);
    for (int32_t y = 0; y < 81; ++y)
        for (int32_t x = 0; x < 101; ++x) {
            const uint8_t* p = doubled.at(x, y);
            ASSERT_EQ(p[3], 255) << "pixel " << x << "," << y << " not written";
            if (x % 2 == 0 && y % 2 == 0) {
                // Clamping to 49 and 39 covers the extra last column and row, which lie beyond the
                // doubled image.
                ASSERT_EQ(std::memcmp(p, unscaled.at(std::min(x / 2, 49), std::min(y / 2, 39)), 4), 0) << x << "," << y;
            }
        }
    // Column 100 maps past the image and repeats what column 98 shows, the image's last column.
    for (int32_t y = 0; y < 81; ++y)
        EXPECT_EQ(std::memcmp(doubled.at(100, y), doubled.at(98, y), 4), 0);
    // Half-way between two pixels: their mean, halves rounded up.
    for (int32_t x = 0; x < 49; ++x)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(doubled.at(2 * x + 1, 0)[c], (unscaled.at(x, 0)[c] + unscaled.at(x + 1, 0)[c] + 1) / 2);
}

TEST(DisplayResize, OneRowAndOneColumnImagesResize)
{
    const HostImage image = randomImage(PS_RGB16, 1, 1, 5);
    const DisplayImage one = plainConversion(image, 1, 1, 1.0f);
    // A single pixel scaled by 3 must fill the whole 7 x 5 target with its colour.
    const DisplayImage big = plainConversion(image, 7, 5, 3.0f);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x)
            EXPECT_EQ(std::memcmp(big.at(x, y), one.at(0, 0), 4), 0);
}

struct UnusableCall {
    const char* name;
    // Changes one of the three call inputs so that the call becomes unusable.
    void (*spoil)(HostImageView& image, Pixels8u4View& dst, float& scale);
};
void PrintTo(const UnusableCall& c, std::ostream* os) { *os << c.name; }

class UnusableDisplayCall : public ::testing::TestWithParam<UnusableCall> {};

TEST_P(UnusableDisplayCall, GivesMinusThreeFromBothConversionsAndWritesNothing)
{
    const HostImage image = randomImage(PS_RGB8, 6, 4, 6);
    const std::vector<uint8_t> srgb = test::srgbProfile();
    // The source profile is sRGB and the destination side is left empty.
    const IccProfilePair profiles{srgb.data(), static_cast<int32_t>(srgb.size()), nullptr, 0};
    for (float baseScale : {1.0f, 2.0f}) {
        DisplayImage out(12, 8);
        HostImageView view = viewOf(image);
        Pixels8u4View target = out.view();
        float scale = baseScale;
        GetParam().spoil(view, target, scale);
        EXPECT_EQ(convertToDisplay(view, target, scale), -3);
        EXPECT_EQ(convertToDisplayWithProfiles(&profiles, view, target, scale), -3);
        // Neither conversion may write any byte, at either scale.
        EXPECT_EQ(out.bytes, std::vector<uint8_t>(out.bytes.size(), kSentinel));
    }
}

// The 6-pixel RGB8 image needs 18 bytes per row, so 17 is too short; 6 x 4 - 1 = 23 bytes is also
// short of the 48 a 12-wide destination row needs.
INSTANTIATE_TEST_SUITE_P(
    Table, UnusableDisplayCall,
    ::testing::Values(
        UnusableCall{"Grey8", [](HostImageView& i, Pixels8u4View&, float&) { i.type = PS_GRAY8; }},
        UnusableCall{"Grey16", [](HostImageView& i, Pixels8u4View&, float&) { i.type = PS_GRAY16; }},
        UnusableCall{"Code0", [](HostImageView& i, Pixels8u4View&, float&) { i.type = 0; }},
        UnusableCall{"Code2", [](HostImageView& i, Pixels8u4View&, float&) { i.type = 2; }},
        UnusableCall{"Code4", [](HostImageView& i, Pixels8u4View&, float&) { i.type = 4; }},
        UnusableCall{"Code9", [](HostImageView& i, Pixels8u4View&, float&) { i.type = 9; }},
        UnusableCall{"NegativeCode", [](HostImageView& i, Pixels8u4View&, float&) { i.type = -1; }},
        UnusableCall{"ScaleZero", [](HostImageView&, Pixels8u4View&, float& s) { s = 0.0f; }},
        UnusableCall{"ScaleNegative", [](HostImageView&, Pixels8u4View&, float& s) { s = -2.0f; }},
        UnusableCall{"ScaleNaN",
                     [](HostImageView&, Pixels8u4View&, float& s) { s = std::numeric_limits<float>::quiet_NaN(); }},
        UnusableCall{"NullPixels", [](HostImageView& i, Pixels8u4View&, float&) { i.pixels = nullptr; }},
        UnusableCall{"NullDestination", [](HostImageView&, Pixels8u4View& d, float&) { d.data = nullptr; }},
        UnusableCall{"ShortImageRows", [](HostImageView& i, Pixels8u4View&, float&) { i.rowBytes = 17; }},
        UnusableCall{"NegativeImageRows", [](HostImageView& i, Pixels8u4View&, float&) { i.rowBytes = -18; }},
        UnusableCall{"ShortDestinationRows", [](HostImageView&, Pixels8u4View& d, float&) { d.step = 6 * 4 - 1; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayConversion, EmptyImageOrDestinationConvertsNothing)
{
    const HostImage image = randomImage(PS_RGB8, 6, 4, 7);
    DisplayImage out(6, 4);
    for (float scale : {1.0f, 2.0f}) {
        HostImageView empty = viewOf(image);
        empty.width = 0;
        // A zero width or a negative height counts as an empty image: the call succeeds and writes
        // nothing.
        EXPECT_EQ(convertToDisplay(empty, out.view(), scale), 1);
        empty = viewOf(image);
        empty.height = -5;
        EXPECT_EQ(convertToDisplay(empty, out.view(), scale), 1);
        Pixels8u4View noTarget = out.view();
        noTarget.width = 0;
        noTarget.data = nullptr;
        // A zero-width destination may have a null data pointer and still succeeds.
        EXPECT_EQ(convertToDisplay(viewOf(image), noTarget, scale), 1);
    }
    EXPECT_EQ(out.bytes, std::vector<uint8_t>(out.bytes.size(), kSentinel));
}

// ---- Colour management -----------------------------------------------------------------------

IccProfilePair pairOf(const std::vector<uint8_t>& source, const std::vector<uint8_t>& destination)
{
    // An empty vector becomes a null pointer with size 0.
    return {source.empty() ? nullptr : source.data(), static_cast<int32_t>(source.size()),
            destination.empty() ? nullptr : destination.data(), static_cast<int32_t>(destination.size())};
}

DisplayImage managedConversion(const IccProfilePair* profiles, const HostImage& image, int32_t width, int32_t height,
                               float scale, int32_t expectedResult)
{
    DisplayImage out(width, height);
    EXPECT_EQ(convertToDisplayWithProfiles(profiles, viewOf(image), out.view(), scale), expectedResult);
    return out;
}

TEST(ColourManagedConversion, WithoutProfilesItIsThePlainConversion)
{
    const std::vector<uint8_t> srgb = test::srgbProfile();
    for (int32_t type : {PS_RGB8, PS_RGB16, PS_XRGB8, PS_XRGB16})
        for (float scale : {1.0f, 0.5f, 3.0f}) {
            const HostImage image = randomImage(type, 31, 17, 8);
            const DisplayImage plain = plainConversion(image, 40, 20, scale);
            const IccProfilePair none{nullptr, 0, nullptr, 0};
            EXPECT_EQ(managedConversion(&none, image, 40, 20, scale, 1), plain);
            // Both a pair with no profiles and a null pair pointer must give the plain conversion.
            EXPECT_EQ(managedConversion(nullptr, image, 40, 20, scale, 1), plain);
            // A side whose pointer is set but whose size is 0 is sRGB; with no other side
            // nothing changes.
            const IccProfilePair emptySource{srgb.data(), 0, nullptr, 0};
            EXPECT_EQ(managedConversion(&emptySource, image, 40, 20, scale, 1), plain);
            // A negative size is treated like an absent profile.
            const IccProfilePair negativeSizes{srgb.data(), -4, srgb.data(), 0};
            EXPECT_EQ(managedConversion(&negativeSizes, image, 40, 20, scale, 1), plain);
        }
}

TEST(ColourManagedConversion, SwappedPrimariesSwapRedAndBlueExactly)
{
    const std::vector<uint8_t> rec709 = test::linearRgbProfile(test::kRec709Primaries);
    const std::vector<uint8_t> swapped = test::linearRgbProfile(test::kSwappedPrimaries);
    ASSERT_FALSE(rec709.empty());
    const IccProfilePair pair = pairOf(rec709, swapped);

    HostImage red(PS_RGB8, 1, 1, 0, 0xA5);
    red.setColour(0, 0, 0, 200);
    red.setColour(0, 0, 1, 0);
    red.setColour(0, 0, 2, 0);
    // Swapped primaries turn red 200 into blue 200.
    expectPixel(managedConversion(&pair, red, 1, 1, 1.0f, 1).at(0, 0), 0, 0, 200);

    // Every pixel of a random image, 8 and 16 bits, with and without resize: the result is
    // the plain conversion of the image with red and blue swapped.
    for (int32_t type : {PS_RGB8, PS_RGB16, PS_XRGB8, PS_XRGB16}) {
        HostImage image = randomImage(type, 37, 23, 9);
        // The expected result is the plain conversion of this copy, with channels 0 and 2
        // exchanged.
        HostImage mirrored = image;
        for (int32_t y = 0; y < 23; ++y)
            for (int32_t x = 0; x < 37; ++x) {
                mirrored.setColour(x, y, 0, image.colour(x, y, 2));
                mirrored.setColour(x, y, 2, image.colour(x, y, 0));
            }
        for (float scale : {1.0f, 2.0f})
            EXPECT_EQ(managedConversion(&pair, image, 74, 46, scale, 1), plainConversion(mirrored, 74, 46, scale))
                << "type " << type << " scale " << scale;
    }
}

TEST(IccTransform, SwappedPrimariesSwapSixteenBitHostSamplesExactly)
{
    const std::vector<uint8_t> rec709 = test::linearRgbProfile(test::kRec709Primaries);
    const std::vector<uint8_t> swapped = test::linearRgbProfile(test::kSwappedPrimaries);
    HostImage image(PS_RGB16, 3, 2, 0, 0xA5);
    const uint32_t colours[6][3] = {{20000, 0, 0},  {0, 0, 20000},     {1, 2, 3},
                                    {32767, 0, 17}, {32768, 16384, 0}, {12345, 23456, 30000}};
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 3; ++k)
            image.setColour(i % 3, i / 3, k, colours[i][k]);
    // The 3 x 2 copy holds packed 16-bit R, G, B triples; transformColours changes it in place.
    PackedRgbCopy copy(viewOf(image), 3, 2);
    ASSERT_TRUE(transformColours(pairOf(rec709, swapped), copy));
    for (int i = 0; i < 6; ++i) {
        const auto* p = reinterpret_cast<const uint16_t*>(copy.row(i / 3)) + 3 * (i % 3);
        // Samples above 32767 come back as 32767 (white is 65534 in the library's range).
        EXPECT_EQ(p[0], std::min(colours[i][2], 32767u)) << i;
        EXPECT_EQ(p[1], std::min(colours[i][1], 32767u)) << i;
        EXPECT_EQ(p[2], std::min(colours[i][0], 32767u)) << i;
    }
}

TEST(ColourManagedConversion, SrgbOnBothSidesIsThePlainConversionForEveryColour)
{
    const std::vector<uint8_t> srgb = test::srgbProfile();
    const IccProfilePair pair = pairOf(srgb, srgb);
    // All 2^24 8-bit colours as a 4096 x 4096 image.
    HostImage all8(PS_RGB8, 4096, 4096, 0, 0xA5);
    for (int32_t y = 0; y < 4096; ++y)
        for (int32_t x = 0; x < 4096; ++x) {
            uint8_t* p = all8.pixel(x, y);
            const uint32_t colour = static_cast<uint32_t>(y) * 4096 + static_cast<uint32_t>(x);
            p[0] = static_cast<uint8_t>(colour >> 16);
            p[1] = static_cast<uint8_t>(colour >> 8);
            p[2] = static_cast<uint8_t>(colour);
        }
    EXPECT_TRUE(managedConversion(&pair, all8, 4096, 4096, 1.0f, 1) == plainConversion(all8, 4096, 4096, 1.0f));

    // Every 16-bit host value in every channel; the transform itself is exact up to 32767.
    HostImage all16(PS_RGB16, 32769, 3, 0, 0xA5);
    for (int32_t y = 0; y < 3; ++y)
        for (uint32_t v = 0; v <= 32768; ++v)
            for (int k = 0; k < 3; ++k)
                all16.setColour(static_cast<int32_t>(v), y, k, (v + 10923 * static_cast<uint32_t>(k + y)) % 32769);
    EXPECT_TRUE(managedConversion(&pair, all16, 32769, 3, 1.0f, 1) == plainConversion(all16, 32769, 3, 1.0f));
    PackedRgbCopy copy(viewOf(all16), 32769, 3);
    ASSERT_TRUE(transformColours(pair, copy));
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 32769; ++x)
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(reinterpret_cast<const uint16_t*>(copy.row(y))[3 * x + k],
                          std::min(all16.colour(x, y, k), 32767u));
}

// A profile that cannot be used: the 8-bit conversion gives -2 and still shows the image
// without colour management; the 16-bit one does the same when the profile cannot be read at
// all, and shows the unchanged colours (result 1) when it reads but cannot be linked.
struct BadProfile {
    const char* name;
    std::vector<uint8_t> (*make)();
    int32_t sixteenBitResult;
};
void PrintTo(const BadProfile& c, std::ostream* os) { *os << c.name; }

class UnusableProfile : public ::testing::TestWithParam<BadProfile> {};

TEST_P(UnusableProfile, ShowsThePlainConversion)
{
    const std::vector<uint8_t> bad = GetParam().make();
    const std::vector<uint8_t> srgb = test::srgbProfile();
    // A bad source alone, a bad destination after an sRGB source, and both bad.
    for (const IccProfilePair& pair : {pairOf(bad, {}), pairOf(srgb, bad), pairOf(bad, bad)})
        for (float scale : {1.0f, 2.0f}) {
            for (int32_t type : {PS_RGB8, PS_XRGB8}) {
                const HostImage image = randomImage(type, 21, 9, 10);
                EXPECT_EQ(managedConversion(&pair, image, 42, 18, scale, -2), plainConversion(image, 42, 18, scale));
            }
            for (int32_t type : {PS_RGB16, PS_XRGB16}) {
                const HostImage image = randomImage(type, 21, 9, 11);
                EXPECT_EQ(managedConversion(&pair, image, 42, 18, scale, GetParam().sixteenBitResult),
                          plainConversion(image, 42, 18, scale));
            }
        }
}

std::vector<uint8_t> junkProfile()
{
    // 3000 seeded random bytes.
    std::vector<uint8_t> junk(3000);
    std::mt19937 random(12);
    for (uint8_t& b : junk)
        b = static_cast<uint8_t>(random());
    return junk;
}

std::vector<uint8_t> truncatedProfile()
{
    std::vector<uint8_t> profile = test::linearRgbProfile(test::kRec709Primaries);
    // The first half of a valid profile.
    profile.resize(profile.size() / 2);
    return profile;
}

// Junk gives -2 for 16-bit input as well; the truncated and grey profiles give 1 there.
INSTANTIATE_TEST_SUITE_P(Table, UnusableProfile,
                         ::testing::Values(BadProfile{"Junk", junkProfile, -2},
                                           BadProfile{"TruncatedHalf", truncatedProfile, 1},
                                           BadProfile{"Grey", test::greyProfile, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayConversion, ResultIsTheSameAtOneAndEightThreads)
{
    const std::vector<uint8_t> rec709 = test::linearRgbProfile(test::kRec709Primaries);
    const std::vector<uint8_t> srgb = test::srgbProfile();
    const IccProfilePair pair = pairOf(rec709, srgb);
    // The thread count is saved and restored, so later tests run with the default count again.
    const int saved = omp_get_max_threads();
    for (int32_t type : {PS_RGB8, PS_RGB16}) {
        const HostImage image = randomImage(type, 301, 203, 13);
        std::vector<DisplayImage> results;
        for (int threads : {1, 8}) {
            omp_set_num_threads(threads);
            results.push_back(managedConversion(&pair, image, 301, 203, 1.0f, 1));
            results.push_back(managedConversion(&pair, image, 753, 508, 2.5f, 1));
            results.push_back(plainConversion(image, 150, 101, 0.5f));
        }
        omp_set_num_threads(saved);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(results[i] == results[i + 3]) << "type " << type << " case " << i;
    }
}

}  // namespace
}  // namespace ov
