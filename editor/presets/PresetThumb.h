// The thumbnail view at the top of the preset panel: a 242 x 182 sunken frame whose 240 x 180
// label ("m_thumbViewLabel_p") shows the window's view image at first and then the thumbnail of
// the preset under the pointer.
#pragma once

#include <QFrame>
#include <QPixmap>

class QImage;
class QLabel;

class PresetThumb : public QFrame {
    Q_OBJECT

public:
    // image: the picture shown first (may be null); copied. Created without a parent: the
    // panel's layout adopts the frame.
    PresetThumb(const QImage* image, QWidget* panel);

    // Shows a copy of picture in place of what the label showed.
    void showPicture(const QPixmap& picture);

    QSize sizeHint() const override { return QSize(242, 182); }

    QLabel* label() const { return label_; }
    // The first picture: the image scaled into the view's picture size.
    const QPixmap& initialPicture() const { return initialPicture_; }

private:
    QLabel* label_;
    QPixmap initialPicture_;
};
