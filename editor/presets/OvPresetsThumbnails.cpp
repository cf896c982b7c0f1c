// The preset panel's thumbnails: the engine runs once per preset that has none yet, on the source
// reduced by an integer factor and packed into host rows of the source's pixel type.
#include <QImage>
#include <QListWidget>
#include <QPixmap>

#include <memory>
#include <vector>

#include "image/HostRowConversion.h"
#include "image/OvImageData.h"
#include "image/ThumbnailSource.h"
#include "ovibrevinor30.h"
#include "presets/OvPresets.h"
#include "presets/PresetItem.h"

namespace {

constexpr int kThumbnailWidth = 240;
constexpr int kThumbnailHeight = 180;

}  // namespace

void OvPresets::generateThumbnails(bool withProgress)
{
    if (!thumbViewOn || !thumbnailsDirty || !imageData || !imageData->srcImage())
        return;

    const QImage* source = imageData->srcImage();
    const int factor = ov::thumbnailFactor(source->width(), source->height());
    std::unique_ptr<QImage> scaled = imageData->makeScaledSrc(factor);
    if (!scaled || scaled->isNull())
        return;
    // 32-bit pixels, bytes B, G, R, A in memory.
    const QImage reduced = scaled->convertToFormat(QImage::Format_ARGB32);
    scaled.reset();
    const int pixelType = imageData->pixelType();
    ov::PackedThumbnailSource packed = ov::packThumbnailSource(reduced.constBits(), reduced.bytesPerLine(),
                                                               reduced.width(), reduced.height(), pixelType);
    std::vector<uchar> result(packed.rows.size(), 0);

    const int count = presetList->count();
    for (int row = 0; row < count; ++row) {
        PresetItem* preset = presetAt(row);
        if (!preset || !preset->thumbnail.isNull())
            continue;
        piParam params = preset->params;
        // A fresh copy for each preset: a failed run shows the source without the effect.
        QImage picture = reduced.copy();
        if (imageData->procBufData(&params, packed.rows.data(), result.data(), packed.width, packed.height,
                                   packed.rowBytes, factor) == OV_RESULT_DONE) {
            if (pixelType == PS_RGB16)
                rgb16ToQImage(packed.width, packed.height, result.data(), packed.rowBytes, picture.bits(),
                              int(picture.bytesPerLine()));
            else
                rgb8ToQImage(packed.width, packed.height, result.data(), packed.rowBytes, picture.bits(),
                             int(picture.bytesPerLine()));
        }
        preset->thumbnail = QPixmap::fromImage(picture).scaled(kThumbnailWidth, kThumbnailHeight, Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation);
        preset->setToolTip(preset->description);
        if (withProgress && mainWindow) {
            mainWindow->setProgressText(tr("Generating preset thumbnails ..."));
            mainWindow->showProgress(row, count);
        }
    }
    if (withProgress) {
        if (mainWindow)
            mainWindow->showProgress(count, count);
        emit preProcDone();
    }
    thumbnailsDirty = false;
}
