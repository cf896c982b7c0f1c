// Copies of 32-bit display pixels between images, rows spread over the OpenMP threads: the view
// image's composition touches up to the whole image after every change.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

// Copies a size.width() x size.height() block of 32-bit pixels from from at fromAt to to at toAt.
// Both blocks must lie inside their images.
void copyDisplayPixels(const QImage& from, QPoint fromAt, QImage& to, QPoint toAt, QSize size);
