/*
 * Builds the preview container by hand: a margin-free vertical layout holding one OvImage that
 * shows the given image, and a slot that forwards repaint requests to it.
 */
#include "window/ImageView.h"

#include <QVBoxLayout>

#include "window/OvImage.h"

ImageView::ImageView(QImage* image, QWidget* parent) : QWidget(parent)
{
    // Keeps a name already given.
    if (objectName().isEmpty())
        setObjectName("ImageView");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(460, 490);

    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(1);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    previewImage_p = new OvImage(image, this);
    previewImage_p->setObjectName("previewImage_p");
    previewImage_p->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // 21 pixels lower than the container's own minimum of 490.
    previewImage_p->setMinimumSize(460, 469);
    verticalLayout->addWidget(previewImage_p);
}

void ImageView::updateImageView(const QRect& rect) { previewImage_p->updateView(rect); }
