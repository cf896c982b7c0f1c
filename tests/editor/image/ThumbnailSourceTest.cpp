// Preset thumbnails: the reduction factor, the reduced size, the host rows and their packing, and
// the thumbnail view's picture size.
#include <gtest/gtest.h>

#include <cstring>

#include "image/ThumbnailSource.h"
#include "ovibrevinor30.h"

namespace {

TEST(ThumbnailSource, FactorAndReducedSize)
{
    struct Case {
        QSize source;
        int factor;
        QSize reduced;
    };
    const Case cases[] = {
        {{4000, 3000}, 8, {500, 375}}, {{959, 500}, 1, {959, 500}}, {{400, 300}, 1, {400, 300}},
        {{960, 720}, 2, {480, 360}},   {{961, 100}, 2, {480, 50}},  {{1, 5000}, 13, {1, 384}},
        {{5000, 1}, 10, {500, 1}},     {{1, 1}, 1, {1, 1}},         {{0, 0}, 1, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source.width()) + " x " + std::to_string(c.source.height()));
        const int factor = ov::thumbnailFactor(c.source.width(), c.source.height());
        EXPECT_EQ(factor, c.factor);
        EXPECT_EQ(ov::thumbnailSourceSize(c.source, factor), c.reduced);
    }
}

TEST(ThumbnailSource, RowBytes)
{
    // 8-bit rows round up to a multiple of four bytes (303 to 304), while the 16-bit rows here are
    // six bytes a pixel with no padding (606, 6).
    EXPECT_EQ(ov::thumbnailRowBytes(101, PS_RGB8), 304);
    EXPECT_EQ(ov::thumbnailRowBytes(100, PS_RGB8), 300);
    EXPECT_EQ(ov::thumbnailRowBytes(1, PS_RGB8), 4);
    EXPECT_EQ(ov::thumbnailRowBytes(101, PS_RGB16), 606);
    EXPECT_EQ(ov::thumbnailRowBytes(1, PS_RGB16), 6);
}

// Two rows of three pixels, bytes B, G, R, A, with a padded stride.
constexpr int kStride = 16;
// Each 16-byte row holds 12 pixel bytes and four bytes of 0xEE padding that must not reach the
// packed rows.
const uchar kPixels[2 * kStride] = {
    1,  2,  3,  0xFF, 255, 255, 255, 0xFF, 0, 0, 0, 0xFF, 0xEE, 0xEE, 0xEE, 0xEE,
    10, 20, 30, 0xFF, 0,   128, 255, 0xFF, 7, 8, 9, 0xFF, 0xEE, 0xEE, 0xEE, 0xEE,
};

TEST(ThumbnailSource, PacksEightBitRowsAsRgbBytes)
{
    const ov::PackedThumbnailSource packed = ov::packThumbnailSource(kPixels, kStride, 3, 2, PS_RGB8);
    EXPECT_EQ(packed.rowBytes, 10);
    // B, G, R becomes R, G, B, alpha is dropped, and each 9-byte row is followed by one zero byte
    // up to its 10 bytes.
    const std::vector<uchar> expected{3, 2, 1, 255, 255, 255, 0, 0, 0, 0, 30, 20, 10, 255, 128, 0, 9, 8, 7, 0};
    EXPECT_EQ(packed.rows, expected);
}

TEST(ThumbnailSource, PacksSixteenBitRowsTimes128)
{
    const ov::PackedThumbnailSource packed = ov::packThumbnailSource(kPixels, kStride, 3, 2, PS_RGB16);
    ASSERT_EQ(packed.rowBytes, 18);
    ASSERT_EQ(packed.rows.size(), 36u);
    std::vector<quint16> samples(18);
    std::memcpy(samples.data(), packed.rows.data(), 36);
    // Each sample is its byte times 128: 255 gives 32640 and 128 gives 16384, in 18-byte rows with
    // no padding.
    const std::vector<quint16> expected{3 * 128,  2 * 128,  1 * 128,  32640, 32640, 32640, 0,       0,       0,
                                        30 * 128, 20 * 128, 10 * 128, 32640, 16384, 0,     9 * 128, 8 * 128, 7 * 128};
    EXPECT_EQ(samples, expected);
}

TEST(ThumbnailSource, ThumbViewPictureSize)
{
    EXPECT_EQ(ov::thumbViewPictureSize({480, 360}), QSize(240, 181));
    EXPECT_EQ(ov::thumbViewPictureSize({360, 480}), QSize(136, 180));
    // A one-pixel side stays one pixel.
    EXPECT_EQ(ov::thumbViewPictureSize({1, 384}), QSize(1, 180));
    EXPECT_EQ(ov::thumbViewPictureSize({500, 1}), QSize(240, 1));
}

}  // namespace
