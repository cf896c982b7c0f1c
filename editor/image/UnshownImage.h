// The display image of a run without a window. Nothing ever shows it, so its pixels are not
// converted from the host rows: it is zero-filled memory mapped from the system, which costs no
// page until something writes it, in place of 4 bytes a pixel converted and faulted in.
#pragma once

#include <QImage>

// A width x height image of the format, all zero. Throws std::bad_alloc when it cannot be mapped.
QImage makeUnshownDisplayImage(int width, int height, QImage::Format format);
