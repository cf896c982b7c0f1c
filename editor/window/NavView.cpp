/*
 * Builds a fixed black thumbnail once, scaled to fit 240 x 180 with the image's aspect ratio, and
 * redraws a copy of it into the label whenever the visible region or the region of interest
 * arrives in image pixels; toThumbnail maps both through scale. A left-button drag turns thumbnail
 * motion into whole image pixels for moveOrig, and its release ends the pan.
 */
#include "window/NavView.h"

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <cmath>

#include "core/SaturatingInt.h"
#include "image/UnshownImage.h"

using ov::truncSat;

NavView::NavView(QImage* image, QWidget* parent) : QFrame(parent), imageSize(image != nullptr ? image->size() : QSize())
{
    // The thumbnail fills the width or the height of the widget, whichever is reached first.
    QSize thumbSize(kWidth, kHeight);
    if (!imageSize.isEmpty()) {
        // Example: a 1000 x 500 image gives 0.24 across and 0.36 down, so scale is 0.24 and the
        // thumbnail 240 x trunc(500 x 0.24 + 1) = 240 x 121. An empty or null image keeps scale
        // 1.0 and a black 240 x 180 thumbnail.
        scale = static_cast<double>(kWidth) / imageSize.width();
        double heightScale = static_cast<double>(kHeight) / imageSize.height();
        if (heightScale < scale) {
            scale = heightScale;
            thumbSize = QSize(truncSat(imageSize.width() * scale + 1), kHeight);
        } else {
            thumbSize = QSize(kWidth, truncSat(imageSize.height() * scale + 1));
        }
    }
    thumb_ = std::make_unique<QPixmap>(thumbSize);
    thumb_->fill(Qt::black);
    // An unshown image is all zero, transparent: drawn over the black it would change nothing.
    if (image != nullptr && !image->isNull() && !isUnshownImage(image->constBits())) {
        QPainter painter(thumb_.get());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRect(QPoint(0, 0), thumbSize), *image);
    }

    if (objectName().isEmpty())
        setObjectName("NavView");
    resize(kWidth, kHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(kWidth, kHeight);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);

    label = new QLabel(this);
    label->setObjectName("navViewLabel");
    label->setGeometry(0, 0, kWidth, kHeight);
    label->setMinimumSize(138, 130);
    label->setAlignment(Qt::AlignCenter);

    // Until the preview reports a region, the whole thumbnail counts as visible.
    viewRect = QRect(0, 0, thumbSize.width(), thumbSize.height());
    redraw();
}

NavView::~NavView() = default;

QRect NavView::toThumbnail(const QRect& r) const
{
    // No region stays no region (rather than a pixel in the corner).
    if (!r.isValid())
        return QRect();
    // Example at scale 0.24: image columns 100 to 899 become thumbnail columns 24 to 215.
    return QRect(QPoint(truncSat(r.left() * scale), truncSat(r.top() * scale)),
                 QPoint(truncSat(r.right() * scale), truncSat(r.bottom() * scale)));
}

void NavView::displayImageRect(const QRect& rect_ic, int /*dec*/)
{
    viewRect = toThumbnail(rect_ic);
    redraw();
}

void NavView::setRoi(const QRect& rect_ic)
{
    roiRect = toThumbnail(rect_ic);
    redraw();
}

void NavView::redraw()
{
    // Draws on a copy, so the stored thumbnail stays without rectangles for the next redraw; any
    // change of either rectangle shows only through here.
    QPixmap picture = *thumb_;
    {
        QPainter painter(&picture);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
        painter.drawRect(roiRect);
        painter.setPen(QPen(Qt::red, 2, Qt::SolidLine));
        painter.drawRect(QRect(QPoint(viewRect.left() + 1, viewRect.top() + 1),
                               QPoint(viewRect.right() - 1, viewRect.bottom() - 1)));
    }
    label->clear();
    label->setPixmap(picture);
}

void NavView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    lastPos_ = event->position().toPoint();
    // A new drag carries no fraction over from the last one.
    dragRemainder_ = QPointF();
}

void NavView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    // Whole image pixels go out now; the fraction stays for the next step, so that slow drags
    // over a thumbnail larger than the image still pan.
    dragRemainder_ += QPointF((lastPos_.x() - pos.x()) / scale, (lastPos_.y() - pos.y()) / scale);
    // Example at scale 0.24: a 1-pixel move left adds 4.17, so p.x is 4 and 0.17 stays; truncation
    // goes toward zero, so a rightward move keeps a negative remainder the same way.
    QPoint p(truncSat(dragRemainder_.x()), truncSat(dragRemainder_.y()));
    dragRemainder_ -= QPointF(p);
    emit moveOrig(p);
    lastPos_ = pos;
}

void NavView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    // Emitted once per drag; a release without a press here emits nothing.
    emit panningCompleted();
}
