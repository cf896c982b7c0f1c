/*
 * Computes thumbnail sizes and repacks 32-bit display pixels into tightly packed RGB rows of 8 or
 * 16 bits per sample for the engine's thumbnail input.
 */
#include "image/ThumbnailSource.h"

#include <algorithm>
#include <cstring>

#include "ovibrevinor30.h"

namespace ov {

namespace {

constexpr int kThumbViewWidth = 240;
constexpr int kThumbViewHeight = 180;

bool isSixteenBit(int pixelType) { return pixelType == PS_RGB16; }

}  // namespace

int thumbnailFactor(int width, int height)
{
    // The factor is the larger of the width and height ratios to the reference size, truncated,
    // and at least 1.
    const double ratio = std::max(width / double(kThumbnailReferenceWidth), height / double(kThumbnailReferenceHeight));
    return std::max(1, int(ratio));
}

QSize thumbnailSourceSize(QSize source, int factor)
{
    const int f = std::max(1, factor);
    const QSize bound(std::max(1, source.width() / f), std::max(1, source.height() / f));
    // expandedTo keeps at least 1 x 1 even when scaling a very thin image rounds a side to 0; an
    // empty source gives 1 x 1 directly.
    return source.isEmpty() ? QSize(1, 1) : source.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

int thumbnailRowBytes(int width, int pixelType)
{
    // Eight-bit rows are rounded up to an even byte count: width 5 gives 15 bytes, stored as 16.
    return isSixteenBit(pixelType) ? 6 * width : (3 * width + 1) / 2 * 2;
}

PackedThumbnailSource packThumbnailSource(const uchar* pixels, qsizetype bytesPerLine, int width, int height,
                                          int pixelType)
{
    PackedThumbnailSource packed;
    packed.width = std::max(0, width);
    packed.height = std::max(0, height);
    packed.rowBytes = thumbnailRowBytes(packed.width, pixelType);
    // Rows start zero-filled, so a padding byte stays zero.
    packed.rows.assign(std::size_t(packed.rowBytes) * std::size_t(packed.height), 0);
    for (int y = 0; y < packed.height; ++y) {
        const uchar* in = pixels + qsizetype(y) * bytesPerLine;
        uchar* out = packed.rows.data() + std::size_t(y) * std::size_t(packed.rowBytes);
        for (int x = 0; x < packed.width; ++x) {
            // Takes the first three bytes of each 4-byte pixel in reverse order.
            const uchar rgb[3] = {in[4 * x + 2], in[4 * x + 1], in[4 * x]};
            if (isSixteenBit(pixelType)) {
                for (int c = 0; c < 3; ++c) {
                    // A left shift by 7 widens the sample: 255 becomes 32640. memcpy stores it in
                    // native byte order.
                    const quint16 sample = quint16(rgb[c] << 7);
                    std::memcpy(out + 6 * x + 2 * c, &sample, sizeof sample);
                }
            } else {
                std::memcpy(out + 3 * x, rgb, 3);
            }
        }
    }
    return packed;
}

QSize thumbViewPictureSize(QSize image)
{
    if (image.isEmpty())
        return QSize(kThumbViewWidth, kThumbViewHeight);
    const double a = double(kThumbViewWidth) / image.width();
    const double b = double(kThumbViewHeight) / image.height();
    // Fits the image to the box and adds 1 before truncating. Example: 480 x 180 gives a = 0.5 and
    // b = 1, so the result is 240 x int(90 + 1) = 240 x 91.
    if (a > b)
        return QSize(int(image.width() * b + 1), kThumbViewHeight);
    return QSize(kThumbViewWidth, int(image.height() * a + 1));
}

}  // namespace ov
