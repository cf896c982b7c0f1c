/*
 * Holds the last preview's engine output in two row buffers: the engine writes into the spare
 * buffer, and keep swaps it in. The display image is made lazily from the stored rows by
 * convertOnto, and falls back to a copy of the source when the conversion does not finish.
 */
#include "image/PreviewResult.h"

#include <algorithm>
#include <new>

#include "engine/OvImProc.h"
#include "image/DisplayPixelCopy.h"
#include "ovibrevinor30.h"

namespace {

// The display conversion's result when it has written every pixel.
constexpr int kConversionDone = 1;

}  // namespace

uchar* PreviewResult::prepareOutput(const PreviewGeometry& g) { return spare_.prepare(g.outHeight, g.rowBytes); }

void PreviewResult::keep(const QRect& region, const PreviewGeometry& g, int pixelType, const QByteArray& displayProfile)
{
    // Swapping keeps the previous output's buffer as the next spare rather than freeing it. The
    // cached image is reset because it showed the earlier result.
    output_.swap(spare_);
    stored_ = true;
    region_ = region;
    geometry_ = g;
    pixelType_ = pixelType;
    displayProfile_ = displayProfile;
    image_.reset();
}

void PreviewResult::clear()
{
    output_.release();
    spare_.release();
    stored_ = false;
    image_.reset();
}

QSize PreviewResult::coveredSize() const
{
    const PreviewGeometry& g = geometry_;
    const double scale = g.scale;
    // At a scale near 1 there is no enlargement, so the output itself bounds the covered part.
    if (scale <= 1.01 && scale >= 0.99)
        return QSize(std::min(g.outWidth, g.width), std::min(g.outHeight, g.height));
    // One pixel less than the enlarged size, whatever the rounding of the enlargement.
    return QSize(std::clamp(int(float(g.outWidth) * g.scale) - 1, 0, g.width),
                 std::clamp(int(float(g.outHeight) * g.scale) - 1, 0, g.height));
}

int PreviewResult::convertOnto(QImage& target, QPoint at, const QImage& source) const
{
    if (!stored_ || !imProc)
        return -1;
    const QSize covered = coveredSize();
    const QPoint from = region_.topLeft();
    // Source pixels go first into the strips right of and below the covered part. The conversion
    // is then handed the region's full size and the output's scale.
    copyDisplayPixels(source, from + QPoint(covered.width(), 0), target, at + QPoint(covered.width(), 0),
                      QSize(geometry_.width - covered.width(), geometry_.height));
    copyDisplayPixels(source, from + QPoint(0, covered.height()), target, at + QPoint(0, covered.height()),
                      QSize(covered.width(), geometry_.height - covered.height()));
    // The conversion only reads the rows.
    const PSImage rows{
        pixelType_, const_cast<uchar*>(output_.data()), geometry_.rowBytes, geometry_.outWidth, geometry_.outHeight, 1};
    uchar* dst = target.bits() + std::ptrdiff_t(at.y()) * target.bytesPerLine() + std::ptrdiff_t(at.x()) * 4;
    return imProc->convertForDisplay(displayProfile_, rows, dst, int(target.bytesPerLine()), geometry_.width,
                                     geometry_.height, geometry_.scale);
}

const QImage* PreviewResult::image(const QImage& source) const
{
    if (!stored_)
        return nullptr;
    if (!image_) {
        auto made = std::make_unique<QImage>(geometry_.width, geometry_.height, QImage::Format_ARGB32);
        if (made->isNull())
            throw std::bad_alloc();
        // A conversion that did not finish is replaced by the source's pixels of the region. A
        // null result of either step is reported as an allocation failure.
        if (convertOnto(*made, QPoint(0, 0), source) != kConversionDone) {
            *made = source.copy(QRect(region_.topLeft(), made->size()));
            if (made->isNull())
                throw std::bad_alloc();
        }
        image_ = std::move(made);
    }
    return image_.get();
}
