/*
 * Copies a rectangular block of four-byte pixels with one memcpy per row, each row found through
 * its own image's stride.
 */
#include "image/DisplayPixelCopy.h"

#include <cstring>

#include "image/RowsWorthThreads.h"

namespace {

constexpr int kDisplayPixelBytes = 4;

}  // namespace

void copyDisplayPixels(const QImage& from, QPoint fromAt, QImage& to, QPoint toAt, QSize size)
{
    if (size.isEmpty())
        return;
    // A block 200 wide copies 800 bytes per row; offsets are widened to ptrdiff_t so that large
    // images do not overflow int.
    const std::size_t rowBytes = std::size_t(size.width()) * kDisplayPixelBytes;
    const uchar* source = from.constBits() + std::ptrdiff_t(fromAt.y()) * from.bytesPerLine() +
                          std::ptrdiff_t(fromAt.x()) * kDisplayPixelBytes;
    uchar* target =
        to.bits() + std::ptrdiff_t(toAt.y()) * to.bytesPerLine() + std::ptrdiff_t(toAt.x()) * kDisplayPixelBytes;
    const std::ptrdiff_t sourceStep = from.bytesPerLine();
    const std::ptrdiff_t targetStep = to.bytesPerLine();
    const int rows = size.height();
#pragma omp parallel for schedule(static) if (rows >= kRowsWorthThreads)
    for (int y = 0; y < rows; ++y)
        std::memcpy(target + y * targetStep, source + y * sourceStep, rowBytes);
}
