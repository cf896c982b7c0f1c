// The last preview's engine output, kept in host format with what its display conversion needs
// (region, sizes, pixel type, the display profile of the conversion), and the processed preview
// image made of it only when someone asks for it.
//
// After a change the preview is converted straight into the view image; the processed preview
// image, a full-size copy of the same pixels, is needed only when the view shows the stored
// preview again (a switch back from the original). It is then made once, with the same
// conversion, and kept until the next preview.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <memory>

#include "image/HostRowBuffer.h"
#include "image/PreviewGeometry.h"

class PreviewResult {
public:
    // The rows the next engine run writes into; the stored result stays as it is until keep.
    uchar* prepareOutput(const PreviewGeometry& g);
    // The engine's run into the prepared rows succeeded: they become the stored result of region,
    // converted for display with displayProfile (empty: none). The image made of the earlier
    // result is dropped.
    void keep(const QRect& region, const PreviewGeometry& g, int pixelType, const QByteArray& displayProfile);
    void clear();

    bool empty() const { return !stored_; }
    QRect region() const { return region_; }

    // Converts the stored result for display, enlarged to the region's size, into target at at;
    // where the enlarged output does not reach (a decimation that does not divide the region)
    // the target gets source's pixels of the region. Returns the display conversion's result
    // (1 done); without an engine binding the result is -1.
    int convertOnto(QImage& target, QPoint at, const QImage& source) const;

    // The processed preview: the region's size, made on first use. A conversion that fails leaves
    // the source's pixels of the region, as source holds them. Null when nothing is stored.
    const QImage* image(const QImage& source) const;
    // Makes the image now, while source still holds the pixels it was computed over.
    void makeImage(const QImage& source) const { image(source); }

private:
    // The part of the region that the enlarged output certainly covers, from its top-left corner.
    QSize coveredSize() const;

    HostRowBuffer output_;
    HostRowBuffer spare_;
    bool stored_ = false;
    QRect region_;
    PreviewGeometry geometry_;
    int pixelType_ = 1;
    QByteArray displayProfile_;
    mutable std::unique_ptr<QImage> image_;
};
