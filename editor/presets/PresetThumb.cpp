/*
 * Builds the thumbnail frame of the preset panel. The constructor draws the given image once into
 * a black pixmap of the view's picture size, keeps that pixmap as the initial picture and puts it
 * in a fixed label. showPicture later swaps the label's pixmap.
 */
#include "presets/PresetThumb.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

#include "image/ThumbnailSource.h"

PresetThumb::PresetThumb(const QImage* image, QWidget* panel) : QFrame(nullptr)
{
    Q_UNUSED(panel);
    const bool hasImage = image && !image->isNull();
    // When there is no usable image, the size is taken from an empty QSize and the picture stays
    // black after the fill.
    initialPicture_ = QPixmap(ov::thumbViewPictureSize(hasImage ? image->size() : QSize()));
    initialPicture_.fill(Qt::black);
    if (hasImage) {
        QPainter painter(&initialPicture_);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawing into the whole rectangle stretches the image to the pixmap's size without
        // keeping its aspect ratio.
        painter.drawImage(initialPicture_.rect(), *image);
    }

    if (objectName().isEmpty())
        setObjectName("thumbView");
    resize(242, 182);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(240, 180);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);

    label_ = new QLabel(this);
    label_->setObjectName("m_thumbViewLabel_p");
    label_->setGeometry(0, 0, 240, 180);
    label_->setMinimumSize(138, 130);
    label_->setAlignment(Qt::AlignCenter);
    label_->setPixmap(initialPicture_);
}

void PresetThumb::showPicture(const QPixmap& picture)
{
    label_->clear();
    label_->setPixmap(picture);
}
