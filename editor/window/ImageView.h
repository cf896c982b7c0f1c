// The container of the preview widget in the centre of the main window: one OvImage
// ("previewImage_p") in a vertical layout ("verticalLayout").
#pragma once

#include <QRect>
#include <QWidget>

class QImage;
class QVBoxLayout;
class OvImage;

class ImageView : public QWidget {
    Q_OBJECT

public:
    ImageView(QImage* image, QWidget* parent = nullptr);

    OvImage* previewImage() const { return previewImage_p; }

    OvImage* previewImage_p;
    QVBoxLayout* verticalLayout;

signals:
    // Neither is emitted; the window connects requestUpdate all the same, modeChange not.
    void requestUpdate(const QRect& rect);
    void modeChange(const QRect& rect, int mode);

public slots:
    // Repaints the area of the preview widget that shows rect (image pixels). Nothing in the
    // window calls it: the image data's updateView reaches the preview widget itself.
    void updateImageView(const QRect& rect);
};
