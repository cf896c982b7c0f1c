// The sizes and the host-row packing of preset thumbnails: the engine runs once per preset on
// the source reduced by an integer factor, packed into host rows of the source's pixel type.
#pragma once

#include <QSize>
#include <QtGlobal>

#include <vector>

namespace ov {

// The reduced source stays below twice this size.
inline constexpr int kThumbnailReferenceWidth = 480;
inline constexpr int kThumbnailReferenceHeight = 360;

// max(1, truncate(max(w / 480, h / 360))): 4000 x 3000 gives 8, 959 x 500 and 400 x 300 give 1.
int thumbnailFactor(int width, int height);

// The size of the source reduced by factor: fitted into (w div f) x (h div f) with the aspect ratio
// kept, and never below 1 x 1 (a 1 x 5000 image with factor 13 gives 1 x 384, not 0 x 384).
QSize thumbnailSourceSize(QSize source, int factor);

// Host rows of the reduced source: 6 w bytes for 16-bit RGB (pixel type 3), otherwise 3 w rounded
// up to an even number (a width of 101 gives 304).
int thumbnailRowBytes(int width, int pixelType);

// The reduced source in host rows, zero-filled where no sample is written (the spare byte of an
// odd 8-bit row).
struct PackedThumbnailSource {
    std::vector<uchar> rows;
    int width = 0;
    int height = 0;
    int rowBytes = 0;
};

// Packs 32-bit pixels (bytes B, G, R, A in memory, bytesPerLine apart) into host rows: for 16-bit
// RGB each 8-bit channel v becomes v x 128 (255 gives 32640), otherwise the bytes R, G, B.
PackedThumbnailSource packThumbnailSource(const uchar* pixels, qsizetype bytesPerLine, int width, int height,
                                          int pixelType);

// The picture size of the thumbnail view (240 x 180 label) for an image: a = 240 / w, b = 180 / h;
// a > b gives height 180 and width truncate(w b + 1), otherwise width 240 and height
// truncate(h a + 1) (480 x 360 gives 240 x 181, 360 x 480 gives 136 x 180).
QSize thumbViewPictureSize(QSize image);

}  // namespace ov
