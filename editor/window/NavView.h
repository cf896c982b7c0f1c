// The navigator: a thumbnail of the whole source image with a red rectangle around the part the
// preview shows and a white rectangle around the region of interest. Dragging in it pans the
// preview (moveOrig, in image pixels); releasing ends the pan (panningCompleted).
#pragma once

#include <QFrame>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <memory>

class QImage;
class QLabel;

class NavView : public QFrame {
    Q_OBJECT

public:
    // The widget's size; the thumbnail fits it with the image's aspect ratio.
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 180;

    NavView(QImage* image, QWidget* parent = nullptr);
    ~NavView() override;

    const QPixmap& thumbnail() const { return *thumb_; }

    double scale = 1.0;  // thumbnail pixels per image pixel
    QSize imageSize;     // the source image's size
    QRect viewRect;      // thumbnail pixels: the part the preview shows
    QRect roiRect;       // thumbnail pixels: the region of interest; null when there is none
    QLabel* label;       // shows the thumbnail with both rectangles ("navViewLabel")

signals:
    void moveOrig(const QPoint& p);
    void panningCompleted();

public slots:
    // Takes the visible region (image pixels) from the preview; dec is not used.
    void displayImageRect(const QRect& rect_ic, int dec);
    // Takes the region of interest (image pixels) from the preview.
    void setRoi(const QRect& rect_ic);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Each edge times scale, truncated toward zero.
    QRect toThumbnail(const QRect& rect_ic) const;
    void redraw();

    QPoint lastPos_;         // widget pixels: the last press or drag step
    QPointF dragRemainder_;  // image pixels of the drag not yet passed on in moveOrig
    bool dragging_ = false;
    std::unique_ptr<QPixmap> thumb_;
};
