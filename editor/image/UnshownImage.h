// Images of a run without a window. Nothing ever shows them, so their pixels are not
// converted or composed: each is zero-filled memory mapped from the system, which costs no
// page until something writes it, in place of 4 bytes a pixel converted and faulted in.
#pragma once

#include <QImage>

// A width x height image of the format with 4 bytes a pixel, all zero. Throws std::bad_alloc
// when it cannot be mapped.
QImage makeUnshownImage(int width, int height, QImage::Format format);

// Whether bits are the first pixel of an image made by makeUnshownImage that still exists.
bool isUnshownImage(const uchar* bits);
