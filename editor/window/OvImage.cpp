/*
 * Keeps the preview's zoom and origin consistent: every change of zoom, size or pan ends in
 * adjustOrigin, which clamps the origin and reports the visible image region with its decimation.
 * applyZoom rescales around the centre of the visible region, resizeEvent lets a view at the fit
 * factor follow the widget, and paintEvent maps only the exposed widget area back to a source
 * rectangle. The mouse handlers run whichever tool toolMode names: panning, the region band, or
 * brush and fill strokes.
 */
#include "window/OvImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "core/SaturatingInt.h"

using ov::roundSat;

OvImage::OvImage(QImage* image, QWidget* parent) : QFrame(parent), image(image)
{
    setBackgroundRole(QPalette::Light);
    setAutoFillBackground(true);
}

double OvImage::fitZoom() const
{
    if (!hasImage())
        return 1.0;
    // Example: an 800 x 600 widget and a 2000 x 1000 image give min(0.4, 0.6) = 0.4; a 200 x 100
    // image would give 4, held to 1.0, and a widget of zero width gives 0, raised to kMinZoom.
    double fit =
        std::min(static_cast<double>(width()) / image->width(), static_cast<double>(height()) / image->height());
    return std::clamp(fit, kMinZoom, 1.0);
}

// Example: zoom 0.4 gives 1 / 0.4 = 2.5, so 2; any zoom above 1 gives 0, raised to 1.
int OvImage::decForZoom(double zoom) { return std::max(1, ov::truncSat(1.0 / zoom)); }

QPoint OvImage::imageToWidget(const QPoint& p) const
{
    return QPoint(roundSat(p.x() * zoom) + originX, roundSat(p.y() * zoom) + originY);
}

QPoint OvImage::widgetToImage(const QPoint& p) const
{
    return QPoint(roundSat((p.x() - originX) / zoom), roundSat((p.y() - originY) / zoom));
}

QRect OvImage::imageToWidget(const QRect& r) const
{
    return QRect(imageToWidget(r.topLeft()), imageToWidget(r.bottomRight()));
}

QRect OvImage::visibleImageRect() const
{
    if (!hasImage())
        return QRect();
    int sw = roundSat(image->width() * zoom);
    int sh = roundSat(image->height() * zoom);
    // a and b are where the image starts in the widget, or 0 when it starts left of or above it; w
    // and h stop at the widget's edge or the image's. Example at zoom 1: a 1000-wide image, an
    // 800-wide widget and originX -100 give image columns 100 to 899.
    int a = std::max(originX, 0);
    int b = std::max(originY, 0);
    int w = std::min(width() - a, sw);
    int h = std::min(height() - b, sh);
    return QRect(widgetToImage(QPoint(a, b)), widgetToImage(QPoint(a + w - 1, b + h - 1)));
}

// One axis of the origin: centred when the scaled image is smaller than the widget, else no
// gap at either end.
static int clampedOrigin(int origin, int scaled, int widget)
{
    // Example on an 800-wide widget: a scaled width of 600 gives 100; a width of 1000 with origin
    // -300 would end at 700, so the origin becomes -200; an origin of 50 becomes 0.
    if (scaled < widget)
        return (widget - scaled) / 2;
    if (scaled + origin < widget)
        origin = widget - scaled;
    if (origin > 0)
        origin = 0;
    return origin;
}

void OvImage::adjustOrigin()
{
    if (!hasImage())
        return;
    originX = clampedOrigin(originX, roundSat(image->width() * zoom), width());
    originY = clampedOrigin(originY, roundSat(image->height() * zoom), height());
    emit viewRectChanged(visibleImageRect(), dec());
}

void OvImage::setZoom(double z)
{
    if (!hasImage())
        return;
    // The threshold is measured against the requested value before clamping, so a request within
    // 0.001 of the current zoom changes nothing, atFit_ included.
    if (std::fabs(zoom - z) <= 0.001)
        return;
    double fit = fitZoom();
    // 0, as zoomFit passes it, and any value at or below the fit factor select it and make the
    // view follow later resizes.
    atFit_ = !(z > fit);
    if (atFit_)
        z = fit;  // also NaN
    if (z > kMaxZoom)
        z = kMaxZoom;
    applyZoom(z);
}

void OvImage::applyZoom(double z)
{
    // The visible region must be read at the old zoom, before zoom is assigned.
    QRect visible = visibleImageRect();
    QPoint centre(roundSat((visible.left() + visible.right()) / 2.0),
                  roundSat((visible.top() + visible.bottom()) / 2.0));
    QPoint p = imageToWidget(centre);
    double k = z / zoom;
    // Keeps the centre pixel at widget position p by scaling its distance to the origin by k.
    // Example: zoom 1 to 2, p.x 400, originX -100 gives 400 + 2 x (-500) = -600, where image
    // column 500 again lands at 400.
    originX = p.x() + roundSat(k * (originX - p.x()));
    originY = p.y() + roundSat(k * (originY - p.y()));

    zoom = z;
    // The clamp comes after the rescale, so near an image edge the centre can shift.
    adjustOrigin();
    update();
    emit viewRectChanged(visibleImageRect(), dec());
    if (toolMode == BrushTool)
        setCursor(Qt::ArrowCursor);
    emit zoomOrFitChanged();
}

void OvImage::updateView(const QRect& rect)
{
    // The whole last image pixel, which covers zoom widget pixels from its corner.
    update(QRect(imageToWidget(rect.topLeft()), imageToWidget(rect.bottomRight() + QPoint(1, 1))));
}

void OvImage::updateOrigPositionWithOffset(const QPoint& offset)
{
    // offset is in image pixels, turned into widget pixels by zoom before adjustOrigin clamps; at
    // zoom 0.5 an offset of 3 moves the origin by q(1.5) = 2.
    originX += roundSat(offset.x() * zoom);
    originY += roundSat(offset.y() * zoom);
    adjustOrigin();
    update();
}

void OvImage::resizeEvent(QResizeEvent* event)
{
    // At the fit factor the zoom follows it, however little it moves and whichever way (the
    // threshold of setZoom would leave the view a hair off the fit factor); a view grown past the
    // zoom comes to the fit factor. A smaller widget leaves any other zoom as it is.
    const double fit = fitZoom();
    if (hasImage() && (atFit_ || fit > zoom)) {
        atFit_ = true;
        if (zoom != fit)
            applyZoom(fit);
    }
    // Runs even when the zoom stays, so the origin is re-centred or re-clamped for the new size.
    adjustOrigin();
    update();
    emit zoomOrFitChanged();
    QFrame::resizeEvent(event);
}

void OvImage::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!hasImage())
        return;
    QPainter painter(this);
    const QRect e = event->rect();
    QRectF target(e.left(), e.top(), e.width(), e.height());
    // The exposed widget rectangle is mapped back to a fractional source rectangle, so only that
    // part of the image is scaled and drawn. Example: zoom 0.5, originX 0 and exposed columns 100
    // to 199 take 200 source columns starting at 200.
    double x = (e.left() - originX) / zoom;
    double y = (e.top() - originY) / zoom;
    double w = (e.left() + e.width() - originX) / zoom - x;
    double h = (e.top() + e.height() - originY) / zoom - y;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, *image, QRectF(x, y, w, h));

    // A solid black line lies under white dashes, so the dash gaps show black; a roi 3 pixels or
    // less across is not drawn.
    if (roi.width() > 3 && roi.height() > 3) {
        QRect r = imageToWidget(roi);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter.drawRect(r);
        QPen dashes(Qt::white, 1, Qt::CustomDashLine);
        dashes.setDashPattern({6, 5});
        painter.setPen(dashes);
        painter.drawRect(r);
    }
}

QRect OvImage::bandArea() const
{
    if (!roi.isValid())
        return QRect();
    // The margin is added after mapping, in widget pixels, so it does not grow with zoom.
    return imageToWidget(roi).normalized().adjusted(-8, -8, 8, 8);
}

void OvImage::updateRubberBand(const QRect& s)
{
    // image must not be null here; mouseMoveEvent checks hasImage before calling.
    QRect area = bandArea().united(s.adjusted(-8, -8, 8, 8));
    // Clipped to the image; a result narrower or lower than 4 image pixels counts as no region and
    // goes out as a null rectangle.
    roi = QRect(widgetToImage(s.topLeft()), widgetToImage(s.bottomRight())) & image->rect();
    if (roi.width() < 4 || roi.height() < 4)
        roi = QRect();
    emit setRoi(roi);
    update(area);
}

void OvImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    switch (toolMode) {
    case HandTool:
        pressPos_ = pos;
        emit mousePressedOnImage(true);
        break;
    case RegionTool:
        // The old band's area is repainted before roi is cleared, since bandArea reads roi; the
        // press position stays in lastPos_ as the band's fixed corner through the drag.
        update(bandArea());
        roi = QRect();
        emit setRoi(roi);
        break;
    case BrushTool:
        linePoint_ = widgetToImage(pos);
        // A zero-length segment at the press point.
        emit drawAlphaLine(linePoint_, linePoint_, brushWidth, brushValue);
        break;
    case FillTool: {
        QPoint p = widgetToImage(pos);
        emit drawAlphaFlood(p, brushValue);
        break;
    }
    default:
        break;
    }
    lastPos_ = pos;
}

void OvImage::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    switch (toolMode) {
    case HandTool: {
        dragMoved_ = true;
        // The widget delta is rounded to image pixels and scaled back by zoom in
        // updateOrigPositionWithOffset; lastPos_ moves on, so each step pans by its own delta.
        QPoint offset(roundSat((pos.x() - lastPos_.x()) / zoom), roundSat((pos.y() - lastPos_.y()) / zoom));
        updateOrigPositionWithOffset(offset);
        lastPos_ = pos;
        break;
    }
    case RegionTool:
        if (!hasImage())
            break;
        // From the minimum to the maximum of the two corners, so a drag in any direction gives
        // the same rectangle.
        updateRubberBand(QRect(QPoint(std::min(lastPos_.x(), pos.x()), std::min(lastPos_.y(), pos.y())),
                               QPoint(std::max(lastPos_.x(), pos.x()), std::max(lastPos_.y(), pos.y()))));
        break;
    case BrushTool: {
        QPoint p = widgetToImage(pos);
        emit drawAlphaLine(linePoint_, p, brushWidth, brushValue);
        linePoint_ = p;
        lastPos_ = pos;
        break;
    }
    default:
        break;
    }
}

void OvImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (toolMode == HandTool) {
        if (dragMoved_) {
            lastPos_ = pos;
            // smallMouseMovement follows only a drag that moved yet ended less than 5 widget
            // pixels from the press on both axes; a press without movement emits only
            // mousePressedOnImage(false).
            if (std::abs(pos.x() - pressPos_.x()) < 5 && std::abs(pos.y() - pressPos_.y()) < 5)
                emit smallMouseMovement();
            dragMoved_ = false;
        }
        emit mousePressedOnImage(false);
    } else if (toolMode == BrushTool) {
        QPoint p = widgetToImage(pos);
        emit drawAlphaLine(linePoint_, p, autoComp ? -2 : -1, brushValue);
        linePoint_ = p;
    }
    lastPos_ = pos;
}
