// Host-format rows (interleaved R, G, B) to 32-bit display rows (bytes B, G, R, 255), without
// colour management. Used for the display image at start-up and for preset thumbnails.
#pragma once

#include <QtGlobal>

// 8-bit samples, copied. Nothing happens when width or height is 0 or less.
void rgb8ToQImage(int width, int height, const uchar* src, int srcRowBytes, uchar* dst, int dstRowBytes);

// 16-bit samples in the host's range: each sample v gives min(v >> 7, 255), so every v from
// 32640 up gives 255. Nothing happens when width or height is 0 or less.
void rgb16ToQImage(int width, int height, const uchar* src, int srcRowBytes, uchar* dst, int dstRowBytes);
