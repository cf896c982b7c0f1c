// The zoomable preview widget: paints the image data's view image at a zoom factor and an
// origin, reports the visible image region with the preview's decimation whenever it changes,
// pans with the hand tool and draws the region-of-interest rubber band with the region tool.
//
// Widget coordinates map to image coordinates through zoom and origin, both ways rounded by
// q(v) = floor(v + 0.5) in double precision (ov::roundSat):
//   image to widget: (q(x * zoom) + originX, q(y * zoom) + originY)
//   widget to image: (q((x - originX) / zoom), q((y - originY) / zoom))
//
// The main window reads and sets the public state directly (toolMode, zoom, roi) and calls
// fitZoom, setZoom and visibleImageRect. The view image is not owned.
#pragma once

#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QRect>

class OvImage : public QFrame {
    Q_OBJECT

public:
    // The window uses only the region and hand tools; the brush and fill tools emit signals that
    // nothing in the editor receives.
    enum Tool { BrushTool = 1, FillTool = 2, RegionTool = 3, HandTool = 4 };

    // The largest zoom is 4 (400 %); the smallest one keeps the arithmetic finite when the
    // widget has no area yet.
    static constexpr double kMaxZoom = 4.0;
    static constexpr double kMinZoom = 1e-4;

    OvImage(QImage* image, QWidget* parent = nullptr);

    // min(widget width / image width, widget height / image height), at most 1.0.
    double fitZoom() const;
    // Sets the zoom (clamped to fitZoom()..4) keeping the centre of the visible region, emits
    // viewRectChanged (twice) and repaints. A change of at most 0.001 does nothing. A zoom at or
    // below the fit factor puts the view at fit: from then on until another zoom is set, the zoom
    // follows the fit factor as the widget is resized.
    void setZoom(double z);
    // The view is at the fit factor and follows it.
    bool atFit() const { return atFit_; }
    // The part of the image shown in the widget, in image pixels.
    QRect visibleImageRect() const;
    // Clamps the origin (centres a scaled image smaller than the widget) and emits
    // viewRectChanged with the current decimation.
    void adjustOrigin();
    // The preview's decimation at the current zoom: the integer part of 1 / zoom, at least 1.
    int dec() const { return decForZoom(zoom); }
    static int decForZoom(double zoom);

    QPoint imageToWidget(const QPoint& p) const;
    QPoint widgetToImage(const QPoint& p) const;
    // The rectangle in widget pixels from image-to-widget of r's top-left to that of its bottom-right.
    QRect imageToWidget(const QRect& r) const;

    int toolMode = BrushTool;  // 1 brush, 2 fill, 3 region of interest, 4 hand
    int brushWidth = 0;        // carried by the brush signals
    int brushValue = 0;        // carried by the brush and fill signals
    bool autoComp = false;     // chooses the brush-end width: -2 when set, else -1
    double zoom = 1.0;         // image pixels to widget pixels
    int originX = 0;           // widget position of the image's pixel (0, 0)
    int originY = 0;
    QImage* image;  // the view image (not owned)
    QRect roi;      // region of interest in image pixels; null when there is none

signals:
    // The fill and brush tools' strokes in image pixels; nothing in the window connects them.
    void drawAlphaFlood(const QPoint& pos, int m_tmValue);
    void drawAlphaLine(const QPoint& p0, const QPoint& p1, int width, int c);
    void viewRectChanged(const QRect& rect, int dec);
    // Reports the new region of interest (a signal despite its name).
    void setRoi(const QRect& rect);
    // Never emitted; the window's refresh on it stays connected all the same.
    void viewChanged();
    void mousePressedOnImage(bool pressed);
    void smallMouseMovement();
    // The zoom or the fit factor may have changed: setZoom changed the zoom, or the widget was
    // resized (the fit factor follows its size, and at the fit factor the zoom with it).
    void zoomOrFitChanged();

public slots:
    // Repaints the widget area that shows rect (image pixels).
    void updateView(const QRect& rect);
    // Pans by offset image pixels.
    void updateOrigPositionWithOffset(const QPoint& offset);
    // Nothing in the window calls it.
    void setAutoComp(bool bAuto) { autoComp = bAuto; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool hasImage() const { return image != nullptr && !image->isNull(); }
    // setZoom's change of the zoom to z, without its threshold and clamping.
    void applyZoom(double z);
    // The band's area in widget pixels, grown by 8 on every side; null without a band.
    QRect bandArea() const;
    // Sets roi from the widget rectangle s and repaints the old and the new band.
    void updateRubberBand(const QRect& s);

    bool atFit_ = false;      // the zoom follows the fit factor
    bool dragMoved_ = false;  // a hand-tool drag has moved since the press
    QPoint lastPos_;          // widget pixels: last press or move; the press position of a region drag
    QPoint linePoint_;        // image pixels: end of the last brush stroke segment
    QPoint pressPos_;         // widget pixels: where the hand tool was pressed
};
