/*
 * Tests adjustColour, the colour stage driven by contrast, brightness, saturation and boostInv,
 * together with the HLS conversion used to judge its results. The neutral-settings tests send
 * interleaved host rows through psToPlanes, the stage and planesToPS and compare the samples that
 * come back. The other tests fill the three float planes of a TestTile directly and read hue,
 * lightness and saturation back through hlsOfTile. That helper converts a copy, so a tile stays
 * RGB and can be measured before and after a call. Seeded generators give every run the same
 * colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "colour/ColourStage.h"
#include "pixels/PixelType.h"
#include "pixels/PlaneConversion.h"
#include "primitives/HlsConversion.h"
#include "support/StagePlanes.h"

namespace ov {
namespace {

using test::TestTile;

using Rgb = std::array<uint32_t, 3>;

// Host samples of the given type through the planes and the colour stage and back.
std::vector<Rgb> throughColourStage(int32_t type, const std::vector<Rgb>& pixels, float contrast, float brightness,
                                    float saturation, float boostInv)
{
    // One pixel per column, so the tile is width x 1.
    const int32_t width = static_cast<int32_t>(pixels.size());
    const int32_t sampleBytes = psBytesPerSample(type);
    // Interleaved R, G, B samples of sampleBytes each; 16-bit values are copied with memcpy in
    // host byte order.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3 * sampleBytes);
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            uint8_t* p = row.data() + (i * 3 + k) * sampleBytes;
            if (sampleBytes == 1) {
                *p = static_cast<uint8_t>(pixels[i][k]);
            } else {
                const auto v = static_cast<uint16_t>(pixels[i][k]);
                std::memcpy(p, &v, 2);
            }
        }
    TestTile tile(width, 1);
    // EXPECT rather than ASSERT, so a failed conversion still lets the helper return its vector.
    EXPECT_EQ(psToPlanes(type, row.data(), static_cast<int32_t>(row.size()), tile.set()), 1);
    adjustColour(tile.set(), contrast, brightness, saturation, boostInv);
    EXPECT_EQ(planesToPS(tile.set(), type, row.data(), static_cast<int32_t>(row.size())), 1);
    std::vector<Rgb> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const uint8_t* p = row.data() + (i * 3 + k) * sampleBytes;
            // The first byte is the whole sample for 8-bit types; for 16 bits the memcpy below
            // replaces it with both bytes.
            uint16_t v = *p;
            if (sampleBytes == 2)
                std::memcpy(&v, p, 2);
            out[i][k] = v;
        }
    return out;
}

// Greys, primaries and secondaries, the extremes of the range in every combination, and random
// colours.
std::vector<Rgb> sampleSet(uint32_t top)
{
    std::vector<Rgb> set;
    // Greys step by 1 up to 255, or by 97 for a larger top; for top 32768 the last grey reached is
    // 337 x 97 = 32689, so the next line adds the top itself.
    for (uint32_t v = 0; v <= top; v += top > 255 ? 97 : 1)
        set.push_back({v, v, v});
    set.push_back({top, top, top});
    // Five levels per channel give 5 x 5 x 5 = 125 combinations, covering every pairing of black,
    // near-black, middle, near-top and top.
    const uint32_t ends[] = {0, 1, top / 2, top - 1, top};
    for (uint32_t r : ends)
        for (uint32_t g : ends)
            for (uint32_t b : ends)
                set.push_back({r, g, b});
    std::mt19937 random(4);
    std::uniform_int_distribution<uint32_t> sample(0, top);
    for (int i = 0; i < 4000; ++i)
        set.push_back({sample(random), sample(random), sample(random)});
    return set;
}

TEST(ColourStage, NeutralSettingsGiveEightBitSamplesBackExactly)
{
    const std::vector<Rgb> in = sampleSet(255);
    const std::vector<Rgb> out = throughColourStage(PS_RGB8, in, 1.0f, 0.0f, 1.0f, 1.0f);
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(out[i], in[i]) << "pixel " << i << ": " << in[i][0] << " " << in[i][1] << " " << in[i][2];
}

TEST(ColourStage, NeutralSettingsGiveSixteenBitSamplesBackWithinOne)
{
    // With 32768 as the top, 16-bit samples may come back one level off, unlike the exact 8-bit
    // case.
    const std::vector<Rgb> in = sampleSet(32768);
    const std::vector<Rgb> out = throughColourStage(PS_RGB16, in, 1.0f, 0.0f, 1.0f, 1.0f);
    for (size_t i = 0; i < in.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(static_cast<double>(out[i][k]), in[i][k], 1.0) << "pixel " << i << " channel " << k;
}

struct Hls {
    float h, l, s;
};

// Random colours of a tile, each an (R, G, B) in [0, 1].
TestTile randomTile(int32_t w, int32_t h, unsigned seed)
{
    TestTile tile(w, h);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int k = 0; k < 3; ++k)
        tile.planes[k].forEach([&](int32_t, int32_t, float& v) { v = unit(random); });
    return tile;
}

std::vector<Hls> hlsOfTile(TestTile& tile)
{
    // Converting a copy leaves the caller's tile in RGB.
    TestTile copy(tile.width(), tile.height());
    for (int k = 0; k < 3; ++k)
        copy.planes[k].forEach([&](int32_t x, int32_t y, float& v) { v = tile.at(k, x, y); });
    // planesToHls works in place: planes 0, 1 and 2 then hold H, L and S.
    planesToHls(copy.set());
    std::vector<Hls> out;
    for (int32_t y = 0; y < tile.height(); ++y)
        for (int32_t x = 0; x < tile.width(); ++x)
            out.push_back({copy.at(0, x, y), copy.at(1, x, y), copy.at(2, x, y)});
    return out;
}

TEST(HlsConversion, PrimariesAndGreysFollowTheModel)
{
    TestTile tile(5, 1);
    const float rgb[5][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0.25f, 0.25f, 0.25f}};
    // Hue is a fraction of a turn: red 0, green 1/3, blue 2/3, yellow 1/6. The grey expects
    // saturation 0 and hue 0.
    const Hls expected[5] = {
        {0, 0.5f, 1}, {1.0f / 3, 0.5f, 1}, {2.0f / 3, 0.5f, 1}, {1.0f / 6, 0.5f, 1}, {0, 0.25f, 0}};
    for (int32_t x = 0; x < 5; ++x)
        for (int k = 0; k < 3; ++k)
            tile.at(k, x, 0) = rgb[x][k];
    const std::vector<Hls> hls = hlsOfTile(tile);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(hls[i].h, expected[i].h, 1e-7) << i;
        EXPECT_NEAR(hls[i].l, expected[i].l, 1e-7) << i;
        EXPECT_NEAR(hls[i].s, expected[i].s, 1e-7) << i;
    }
    // L above one half: S = (max - min) / (2 - max - min).
    tile.at(0, 0, 0) = 1.0f, tile.at(1, 0, 0) = 0.5f, tile.at(2, 0, 0) = 0.5f;
    EXPECT_NEAR(hlsOfTile(tile)[0].s, 1.0f, 1e-7);
    EXPECT_NEAR(hlsOfTile(tile)[0].l, 0.75f, 1e-7);
}

TEST(ColourStage, ContrastZeroGivesEveryPixelTheLightnessOfTheBrightness)
{
    for (float brightness : {0.0f, 0.2f, -0.3f, 0.7f}) {
        TestTile tile = randomTile(16, 8, 1);
        adjustColour(tile.set(), 0.0f, brightness, 1.0f, 1.0f);
        // Expected lightness is 0.5 + brightness clamped to [0, 1]; for example 0.7 gives 1.0 and
        // -0.3 gives 0.2.
        const float expected = std::min(1.0f, std::max(0.0f, 0.5f + brightness));
        for (const Hls& p : hlsOfTile(tile))
            ASSERT_NEAR(p.l, expected, 2e-7) << "brightness " << brightness;
    }
}

TEST(ColourStage, GreysStayGrey)
{
    for (float contrast : {0.0f, 0.5f, 2.0f}) {
        TestTile tile(32, 4);
        for (int32_t x = 0; x < 32; ++x)
            for (int32_t y = 0; y < 4; ++y)
                for (int k = 0; k < 3; ++k)
                    tile.at(k, x, y) = static_cast<float>(x) / 31.0f;
        // Settings far from neutral; EXPECT_EQ requires the three channels to stay bit-equal, not
        // just close.
        adjustColour(tile.set(), contrast, 0.1f, 1.7f, 0.5f);
        for (int32_t x = 0; x < 32; ++x)
            for (int32_t y = 0; y < 4; ++y) {
                const float r = tile.at(0, x, y);
                ASSERT_FALSE(std::isnan(r));
                EXPECT_EQ(tile.at(1, x, y), r);
                EXPECT_EQ(tile.at(2, x, y), r);
            }
    }
}

// Pixels of lightness 0.5 with the given saturations (and varied hues).
TestTile tileOfSaturations(const std::vector<float>& saturations)
{
    TestTile tile(static_cast<int32_t>(saturations.size()), 1);
    for (int32_t x = 0; x < tile.width(); ++x) {
        // Hue follows x as x / width, so each pixel has a different hue.
        tile.at(0, x, 0) = static_cast<float>(x) / static_cast<float>(tile.width());
        tile.at(1, x, 0) = 0.5f;
        tile.at(2, x, 0) = saturations[static_cast<size_t>(x)];
    }
    // hlsToPlanes turns the H, L, S planes back into R, G, B in place.
    hlsToPlanes(tile.set());
    return tile;
}

TEST(ColourStage, SaturationCurveRaisesAQuarterOfTheLargestToAHalf)
{
    TestTile tile = tileOfSaturations({0.8f, 0.2f, 0.2f, 0.8f, 0.0f, 0.45f});
    // boostInv 0.5 with 0.8 as the largest saturation: 0.2 is a quarter of it and becomes 0.8 x
    // sqrt(0.25) = 0.4, while 0.8 itself and 0 are unchanged.
    adjustColour(tile.set(), 1.0f, 0.0f, 1.0f, 0.5f);
    const std::vector<Hls> hls = hlsOfTile(tile);
    EXPECT_NEAR(hls[0].s, 0.8f, 1e-6);  // at the top: unchanged
    EXPECT_NEAR(hls[1].s, 0.4f, 1e-6);
    EXPECT_NEAR(hls[2].s, 0.4f, 1e-6);
    EXPECT_NEAR(hls[3].s, 0.8f, 1e-6);
    EXPECT_NEAR(hls[4].s, 0.0f, 1e-6);
    EXPECT_NEAR(hls[5].s, 0.8f * std::sqrt(0.45f / 0.8f), 2e-3);  // between knots: close to the curve
}

TEST(ColourStage, SaturationBoostWithinATenThousandthOfOneIsSkipped)
{
    const std::vector<float> saturations = {0.8f, 0.2f, 0.5f};
    TestTile neutral = tileOfSaturations(saturations);
    TestTile nearlyNeutral = tileOfSaturations(saturations);
    adjustColour(neutral.set(), 1.0f, 0.0f, 1.0f, 1.0f);
    // 1.00009 lies within 1e-4 of 1, so the planes must match the neutral result bit for bit.
    adjustColour(nearlyNeutral.set(), 1.0f, 0.0f, 1.0f, 1.00009f);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(nearlyNeutral.planes[k].samples(), neutral.planes[k].samples());
}

TEST(ColourStage, GreyTileStaysGreyUnderTheCurve)
{
    TestTile tile(8, 8);
    for (int k = 0; k < 3; ++k)
        tile.planes[k].fill(0.3f);
    // Every pixel has saturation 0, so the largest saturation the curve scales by is 0 as well;
    // the samples must still be finite and equal.
    adjustColour(tile.set(), 1.2f, 0.0f, 2.0f, 0.3f);
    for (int k = 0; k < 3; ++k)
        for (float v : tile.planes[k].samples()) {
            ASSERT_FALSE(std::isnan(v));
            EXPECT_EQ(v, tile.at(0, 0, 0));
        }
}

TEST(ColourStage, HueIsUntouched)
{
    TestTile tile = randomTile(64, 16, 2);
    const std::vector<Hls> before = hlsOfTile(tile);
    adjustColour(tile.set(), 1.3f, 0.05f, 1.2f, 0.7f);
    const std::vector<Hls> after = hlsOfTile(tile);
    int compared = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        // Pixels pushed to black, white or grey have no hue left to compare.
        if (after[i].l < 0.02f || after[i].l > 0.98f || after[i].s < 0.02f)
            continue;
        const float d = std::fabs(after[i].h - before[i].h);
        // Hue wraps at 1, so the distance is taken the short way round; 0.99 and 0.01 are 0.02
        // apart.
        EXPECT_LT(std::min(d, 1.0f - d), 1e-5f) << "pixel " << i;
        ++compared;
    }
    // The tile has 64 x 16 = 1024 pixels; at least 500 must survive the skip rule for the check to
    // mean anything.
    EXPECT_GT(compared, 500);
}

TEST(ColourStage, OutOfRangeInputAndSettingsGiveFiniteClampedColours)
{
    // 16-bit white lies just above 1; a colour twist can leave samples just below 0.
    const float white16 = 1.0000149f;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row is contrast, brightness, saturation, boostInv, including zero saturation, NaN
    // saturation and infinite contrast and saturation.
    const float settings[][4] = {{1, 0, 1, 1}, {1, 0, 0, 1}, {2, 0.3f, 3, 0.5f}, {1, 0, nan, 1}, {inf, 0, inf, 0.5f}};
    for (const auto& s : settings) {
        TestTile tile(4, 1);
        // Samples slightly above 1 and slightly below 0, mixed with in-range ones.
        const float rgb[4][3] = {
            {white16, white16, 1.0f}, {white16, 1.0f, 0.99999f}, {-1e-6f, 0.0f, 1e-6f}, {-0.01f, 0.5f, white16}};
        for (int32_t x = 0; x < 4; ++x)
            for (int k = 0; k < 3; ++k)
                tile.at(k, x, 0) = rgb[x][k];
        adjustColour(tile.set(), s[0], s[1], s[2], s[3]);
        for (int k = 0; k < 3; ++k)
            for (float v : tile.planes[k].samples()) {
                EXPECT_TRUE(std::isfinite(v));
                EXPECT_GE(v, 0.0f);
                EXPECT_LE(v, 1.0f);
            }
    }
}

}  // namespace
}  // namespace ov
