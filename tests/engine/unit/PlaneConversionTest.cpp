/*
 * Tests the conversion of interleaved host pixel rows into three float colour planes and back.
 * Reading maps each sample v to (v + 0.49) / S, with S = 256 for one-byte and 32768 for two-byte
 * samples. Writing multiplies by S inside the planes themselves, rounds ties to even, clamps to 0
 * … 255 or 0 … 32768, and turns NaN into 0. The Planes helper owns three planes of one size and
 * lends out the non-owning set that the conversion calls take. Each HostImage starts filled with
 * 0xA5 bytes, so any byte a call must not touch can be checked afterwards. Calls return 1 on
 * success here (psLoadPlanes returns 3) and 0 for refused types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "HostImage.h"
#include "pixels/PixelType.h"
#include "pixels/PlaneConversion.h"

namespace ov {
namespace {

using test::HostImage;

// Owns three planes of one size: set() lends them out as a PlaneSet while they stay owned here,
// and at() reaches the first channel of pixel (x, y) in plane k, both to set inputs and to read
// results.
struct Planes {
    Planes(int32_t w, int32_t h)
        : owned{std::make_unique<GIMG<float>>(w, h), std::make_unique<GIMG<float>>(w, h),
                std::make_unique<GIMG<float>>(w, h)}
    {}
    PlaneSet set() const { return {owned[0].get(), owned[1].get(), owned[2].get()}; }
    float& at(int k, int32_t x, int32_t y) { return owned[static_cast<size_t>(k)]->pixel(x, y)[0]; }
    OwnedPlanes owned;
};

// Two-byte samples divide by 32768 and one-byte samples by 256.
float scaleOf(int32_t type) { return psBytesPerSample(type) == 2 ? 32768.0f : 256.0f; }

// The mapping of a host sample onto a plane: (v + 0.49) / S rounded to single precision.
float planeValue(int32_t type, uint32_t v) { return static_cast<float>((v + 0.49) / scaleOf(type)); }

TEST(HostToPlane, SampleMappingPinsTheKnownValues)
{
    // 0.49 / 256 = 0.0019141, 255.49 / 256 = 0.9980078 and 32768.49 / 32768 = 1.0000149, so zero
    // never lands on exactly 0 and the top 16-bit value lands just past 1.
    EXPECT_NEAR(planeValue(PS_RGB8, 0), 0.0019141f, 1e-7);
    EXPECT_NEAR(planeValue(PS_RGB8, 255), 0.9980078f, 1e-7);
    EXPECT_NEAR(planeValue(PS_RGB16, 32768), 1.0000149f, 1e-7);

    // One row per type holds every sample value once, with pixel v carrying v in all three
    // colours; two-byte types run up to 65535, past the 32768 that write-back clamps to.
    for (int32_t type : {PS_RGB8, PS_RGB16, PS_XRGB8, PS_XRGB16}) {
        const uint32_t top = psBytesPerSample(type) == 2 ? 65535 : 255;
        HostImage image(type, static_cast<int32_t>(top) + 1, 1, 0, 0xA5);
        for (uint32_t v = 0; v <= top; ++v)
            for (int k = 0; k < 3; ++k)
                image.setColour(static_cast<int32_t>(v), 0, k, v);
        Planes planes(image.width, 1);
        ASSERT_EQ(psToPlanes(type, image.bytes.data(), image.rowBytes, planes.set()), 1);
        for (uint32_t v = 0; v <= top; ++v)
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(planes.at(k, static_cast<int32_t>(v), 0), planeValue(type, v))
                    << "type " << type << " sample " << v;  // samples above 32768 are not limited
    }
}

TEST(TileFetch, TileOverhangingTheImageRepeatsTheLastColumnAndRow)
{
    for (int32_t type : {PS_RGB8, PS_RGB16}) {
        HostImage image(type, 5, 3, 0, 0xA5);  // rows of exactly 15 or 30 bytes
        // Values are 10y + x + 50k, times 100 for 16-bit, so every pixel and colour differs; e.g.
        // red at image (4, 2) is 24, or 2400.
        const uint32_t unit = type == PS_RGB16 ? 100 : 1;
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x)
                for (int k = 0; k < 3; ++k)
                    image.setColour(x, y, k, unit * static_cast<uint32_t>(10 * y + x + 50 * k));
        Planes tile(4, 4);
        // The tile's left edge is image column 2 and its top is row 0, so tile column 3 and tile
        // row 3 lie outside the 5 x 3 image.
        ASSERT_EQ(psTileToPlanes(type, image.bytes.data(), image.rowBytes, 5, 3, 2, 0, tile.set()), 1);
        for (int32_t j = 0; j < 4; ++j)
            for (int32_t i = 0; i < 4; ++i)
                for (int k = 0; k < 3; ++k) {
                    // Each tile position reads image (2 + i, j) with x clamped to 4 and y to 2.
                    const uint32_t v = image.colour(std::min(2 + i, 4), std::min(j, 2), k);
                    EXPECT_EQ(tile.at(k, i, j), planeValue(type, v)) << "type " << type << " at " << i << "," << j;
                }
        // The bottom-right corner is image pixel (4, 2).
        EXPECT_EQ(tile.at(0, 3, 3), planeValue(type, unit * 24));
    }
}

TEST(TileFetch, OnlyTheRgbTypesAreFetched)
{
    HostImage image(PS_XRGB8, 4, 4, 0, 0xA5);
    Planes tile(4, 4);
    // The -7 marker shows whether a refused call wrote anything: the XRGB and gray types, and the
    // type values 0 and 2, must all return 0 and leave it.
    tile.at(0, 0, 0) = -7.0f;
    for (int32_t type : std::initializer_list<int32_t>{PS_XRGB8, PS_XRGB16, PS_GRAY8, PS_GRAY16, 0, 2})
        EXPECT_EQ(psTileToPlanes(type, image.bytes.data(), image.rowBytes, 4, 4, 0, 0, tile.set()), 0);
    EXPECT_EQ(tile.at(0, 0, 0), -7.0f);
}

// Every sample value goes to the planes and back unchanged; the X sample is never written.
void expectRoundTrip(int32_t type, uint32_t top, bool throughTileFetch, int32_t padding = 0)
{
    // Width top + 1 puts every sample value in one row.
    const int32_t width = static_cast<int32_t>(top) + 1;
    HostImage src(type, width, 1, padding, 0xA5);
    for (uint32_t v = 0; v <= top; ++v)
        for (int k = 0; k < 3; ++k)
            src.setColour(static_cast<int32_t>(v), 0, k, (v + 7 * static_cast<uint32_t>(k)) % (top + 1));
    Planes planes(width, 1);
    if (throughTileFetch)
        ASSERT_EQ(psTileToPlanes(type, src.bytes.data(), src.rowBytes, width, 1, 0, 0, planes.set()), 1);
    else
        ASSERT_EQ(psToPlanes(type, src.bytes.data(), src.rowBytes, planes.set()), 1);
    // The destination starts with the same fill, so an X sample that write-back leaves alone still
    // reads 0xA5 or 0xA5A5.
    HostImage dst(type, width, 1, padding, 0xA5);
    ASSERT_EQ(planesToPS(planes.set(), type, dst.bytes.data(), dst.rowBytes), 1);
    for (int32_t x = 0; x < width; ++x) {
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(dst.colour(x, 0, k), src.colour(x, 0, k)) << "type " << type << " at " << x;
        // For types whose colour samples begin at index 1, sample 0 is the X sample and must keep
        // the fill.
        if (psFirstColourSample(type) == 1) {
            ASSERT_EQ(dst.sample(x, 0, 0), psBytesPerSample(type) == 2 ? 0xA5A5u : 0xA5u) << "X sample written";
        }
    }
}

// 16-bit values stop at 32768 because write-back clamps there, and only the RGB types go through
// the tile fetch, since it refuses the XRGB ones.
TEST(RoundTrip, EverySampleValueComesBackUnchanged)
{
    expectRoundTrip(PS_RGB8, 255, false);
    expectRoundTrip(PS_XRGB8, 255, false);
    expectRoundTrip(PS_RGB16, 32768, false);
    expectRoundTrip(PS_XRGB16, 32768, false);
    expectRoundTrip(PS_RGB8, 255, true);
    expectRoundTrip(PS_RGB16, 32768, true);
}

TEST(RoundTrip, SixteenBitRowsAtOddByteCounts)
{
    // Rows of 6 x 4 + 1 bytes: every second row's samples lie at odd addresses.
    HostImage src(PS_RGB16, 4, 3, 1, 0xA5);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            for (int k = 0; k < 3; ++k)
                src.setColour(x, y, k, static_cast<uint32_t>(6553 * (x + y) + k));
    OwnedPlanes planes;
    // Loading the whole 4 x 3 region fills the empty OwnedPlanes and returns 3; the values 6553 (x
    // + y) + k reach at most 32767, inside the unclamped range.
    ASSERT_EQ(psLoadPlanes(PS_RGB16, src.bytes.data(), src.rowBytes, 0, 0, 4, 3, planes), 3);
    HostImage dst(PS_RGB16, 4, 3, 1, 0xA5);
    // The row byte count 25 is passed directly and matches dst's one byte of padding.
    ASSERT_EQ(planesToPS({planes[0].get(), planes[1].get(), planes[2].get()}, PS_RGB16, dst.bytes.data(), 25), 1);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(dst.colour(x, y, k), src.colour(x, y, k));
}

// A case in host units: the test divides hostValue by 256 to get the plane value, and expected is
// the 8-bit sample that must be written.
struct NarrowCase {
    float hostValue;  // p x S, exact
    uint32_t expected;
};

// Writes plane value hostValue / S into every colour sample of a 1 x 1 image.
uint32_t writeBack(int32_t type, float planeValue)
{
    // Each call makes fresh 1 x 1 planes because write-back scales the planes in place.
    Planes planes(1, 1);
    for (int k = 0; k < 3; ++k)
        planes.at(k, 0, 0) = planeValue;
    HostImage dst(type, 1, 1, 0, 0xA5);
    EXPECT_EQ(planesToPS(planes.set(), type, dst.bytes.data(), dst.rowBytes), 1);
    // All three colours must come out equal, so the red sample alone is returned.
    EXPECT_EQ(dst.colour(0, 0, 1), dst.colour(0, 0, 0));
    EXPECT_EQ(dst.colour(0, 0, 2), dst.colour(0, 0, 0));
    return dst.colour(0, 0, 0);
}

TEST(WriteBack, EightBitRoundsTiesToEvenAndSaturates)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int32_t type : {PS_RGB8, PS_XRGB8}) {
        // Ties go to even: 0.5 → 0, 1.5 → 2, 2.5 → 2 and 254.5 → 254; 255.5 and 1e6 clamp to 255,
        // and -0.4 goes to 0.
        for (const NarrowCase& c :
             {NarrowCase{0.5f, 0}, NarrowCase{1.5f, 2}, NarrowCase{2.5f, 2}, NarrowCase{254.5f, 254},
              NarrowCase{255.5f, 255}, NarrowCase{-0.4f, 0}, NarrowCase{100.49f, 100}, NarrowCase{1e6f, 255}})
            EXPECT_EQ(writeBack(type, c.hostValue / 256.0f), c.expected) << c.hostValue;
        // NaN gives 0; 0.998 scales to 255.488 and rounds to 255; 1.5 scales to 384 and clamps to
        // 255; -0.1 scales to -25.6 and clamps to 0.
        EXPECT_EQ(writeBack(type, nan), 0u);
        EXPECT_EQ(writeBack(type, 0.998f), 255u);
        EXPECT_EQ(writeBack(type, 1.5f), 255u);
        EXPECT_EQ(writeBack(type, -0.1f), 0u);
    }
}

TEST(WriteBack, SixteenBitIsClampedAt32768)
{
    for (int32_t type : {PS_RGB16, PS_XRGB16}) {
        // 1.2 and 3.0 clamp at 32768, and 1.0000149, the plane value read from 32768, comes back
        // as 32768.
        EXPECT_EQ(writeBack(type, 1.2f), 32768u);
        EXPECT_EQ(writeBack(type, 1.0000149f), 32768u);
        EXPECT_EQ(writeBack(type, 3.0f), 32768u);
        EXPECT_EQ(writeBack(type, 0.5f), 16384u);
        // 2.5 and 3.5 host units round to the even neighbours, 2 and 4.
        EXPECT_EQ(writeBack(type, 2.5f / 32768.0f), 2u);
        EXPECT_EQ(writeBack(type, 3.5f / 32768.0f), 4u);
        EXPECT_EQ(writeBack(type, -1.0f), 0u);
        EXPECT_EQ(writeBack(type, std::numeric_limits<float>::quiet_NaN()), 0u);
    }
}

TEST(WriteBack, PlanesKeepTheirScaledValues)
{
    Planes planes(2, 1);
    for (int k = 0; k < 3; ++k) {
        planes.at(k, 0, 0) = 0.25f;
        planes.at(k, 1, 0) = 0.5f;
    }
    HostImage dst(PS_RGB16, 2, 1, 0, 0xA5);
    ASSERT_EQ(planesToPS(planes.set(), PS_RGB16, dst.bytes.data(), dst.rowBytes), 1);
    // After write-back the planes hold host units, 0.25 × 32768 = 8192 and 0.5 × 32768 = 16384, so
    // code that reuses the planes gets scaled values.
    EXPECT_EQ(planes.at(2, 0, 0), 8192.0f);
    EXPECT_EQ(planes.at(2, 1, 0), 16384.0f);
}

TEST(WriteBack, UnsupportedTypesWriteNothing)
{
    Planes planes(2, 2);
    HostImage dst(PS_XRGB16, 2, 2, 0, 0xA5);
    // Gray, unknown and negative types all return 0, planeBuffersToPS refuses type 7 as well, and
    // no byte of the 0xA5 fill may change.
    for (int32_t type : std::initializer_list<int32_t>{PS_GRAY8, PS_GRAY16, 0, 2, 4, 9, -1})
        EXPECT_EQ(planesToPS(planes.set(), type, dst.bytes.data(), dst.rowBytes), 0) << type;
    EXPECT_EQ(planeBuffersToPS({planes.owned[0]->data, planes.owned[1]->data, planes.owned[2]->data},
                               {planes.owned[0]->step, planes.owned[1]->step, planes.owned[2]->step}, 2, 2, 7,
                               dst.bytes.data(), dst.rowBytes),
              0);
    EXPECT_TRUE(std::all_of(dst.bytes.begin(), dst.bytes.end(), [](uint8_t b) { return b == 0xA5; }));
}

TEST(WriteBack, PlaneBuffersGiveTheSameRowsAsPlanes)
{
    const int32_t w = 7, h = 3;
    Planes planes(w, h);
    // Three buffers at different row steps.
    std::vector<float> r(static_cast<size_t>(8 * h)), g(static_cast<size_t>(9 * h)), b(static_cast<size_t>(w * h));
    float* buffers[3] = {r.data(), g.data(), b.data()};
    // Row steps in floats are 8, 9 and the exact width 7; planeBuffersToPS receives them in bytes,
    // four per float.
    const int32_t strides[3] = {8, 9, w};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                // Each value sits 0.3 host units above an integer, so rounding meets no ties and
                // any difference between the two paths is real; the largest is 6·3001 + 2·997 +
                // 100 = 20100, below the clamp.
                const float v = static_cast<float>(x * 3001 + y * 997 + k * 50) / 32768.0f + 0.3f / 32768.0f;
                planes.at(k, x, y) = v;
                buffers[k][y * strides[k] + x] = v;
            }
    HostImage viaPlanes(PS_XRGB16, w, h, 0, 0xA5), viaBuffers(PS_XRGB16, w, h, 0, 0xA5);
    ASSERT_EQ(planesToPS(planes.set(), PS_XRGB16, viaPlanes.bytes.data(), viaPlanes.rowBytes), 1);
    ASSERT_EQ(planeBuffersToPS({r.data(), g.data(), b.data()}, {8 * 4, 9 * 4, w * 4}, w, h, PS_XRGB16,
                               viaBuffers.bytes.data(), viaBuffers.rowBytes),
              1);
    EXPECT_EQ(viaPlanes.bytes, viaBuffers.bytes);
    EXPECT_EQ(b[static_cast<size_t>(w + 1)], planes.at(2, 1, 1)) << "buffers are scaled in place too";
}

TEST(LoadPlanes, MakesReusesOrReplacesThePlanesBeforeLoading)
{
    HostImage image(PS_RGB8, 6, 5, 0, 0xA5);
    image.setColour(3, 2, 1, 200);
    OwnedPlanes planes;
    planes[1] = std::make_unique<GIMG<float>>(4, 3);  // the size that will be asked for: kept
    planes[2] = std::make_unique<GIMG<float>>(3, 4);  // another size: replaced
    const GIMG<float>* kept = planes[1].get();

    // Even though gray input is refused with 0, all three planes end up 4 x 3, and the plane that
    // already fitted keeps its address.
    EXPECT_EQ(psLoadPlanes(PS_GRAY8, image.bytes.data(), image.rowBytes, 2, 1, 4, 3, planes), 0);
    for (const auto& plane : planes) {
        ASSERT_TRUE(plane);
        EXPECT_EQ(plane->width, 4);
        EXPECT_EQ(plane->height, 3);
    }
    EXPECT_EQ(planes[1].get(), kept);

    // The region starts at (2, 1); success returns 3 and the fitting plane is still the same
    // object.
    EXPECT_EQ(psLoadPlanes(PS_RGB8, image.bytes.data(), image.rowBytes, 2, 1, 4, 3, planes), 3);
    EXPECT_EQ(planes[1].get(), kept);
    EXPECT_EQ(planes[1]->pixel(1, 1)[0], planeValue(PS_RGB8, 200));  // image pixel (3, 2)
}

}  // namespace
}  // namespace ov
