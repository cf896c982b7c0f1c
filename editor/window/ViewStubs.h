// Throwaway stand-ins for the preview view, the navigator and the slider until the real ones land.
#pragma once

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

class OvImage : public QFrame {
    Q_OBJECT
public:
    OvImage(QImage* image, QWidget* parent) : QFrame(parent), image_(image)
    {
        setObjectName("previewImage_p");
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(460, 469);
        setBackgroundRole(QPalette::Light);
        setAutoFillBackground(true);
    }
    // The largest zoom at which the whole image fits the frame, capped at 1 so a small image is
    // never enlarged. For example, a 460x469 frame and a 920x600 image give min(0.5, 0.78) = 0.5.
    double fitZoom() const
    {
        const double f = std::min(double(width()) / image_->width(), double(height()) / image_->height());
        return std::min(f, 1.0);
    }
    // A change within 0.001 of the current zoom is ignored; this check uses the requested value
    // before it is limited. The zoom is then raised to fitZoom and capped at 4. The emitted
    // decimation is int(1/zoom) but at least 1, so zoom 0.5 gives 2 and zoom 2 gives 1.
    void setZoom(double z)
    {
        if (std::abs(zoom - z) <= 0.001)
            return;
        if (z <= fitZoom())
            z = fitZoom();
        if (z > 4)
            z = 4;
        zoom = z;
        emit viewRectChanged(visibleImageRect(), std::max(1, int(1 / zoom)));
        update();
    }
    // The top-left part of the image that the frame covers at the current zoom, never larger than
    // the image. For example, a width of 460 at zoom 2 covers 230 pixels.
    QRect visibleImageRect() const
    {
        return QRect(0, 0, std::min(image_->width(), int(width() / zoom)),
                     std::min(image_->height(), int(height() / zoom)));
    }

    double zoom = 1.0;
    int toolMode = 1;

signals:
    void viewRectChanged(const QRect& rect, int dec);
    void setRoi(const QRect& rect);
    void viewChanged();
    void mousePressedOnImage(bool pressed);
    void smallMouseMovement();

public slots:
    void updateView(const QRect& rect) { update(); }
    void updateOrigPositionWithOffset(const QPoint& offset) {}

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        QPainter p(this);
        // The image is drawn scaled to fit and centred, keeping its aspect ratio, whatever the
        // zoom.
        const QSize s = image_->size().scaled(size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), *image_);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        // When growing the frame makes fitZoom exceed zoom, the zoom is raised to match.
        if (fitZoom() > zoom)
            setZoom(fitZoom());
        QFrame::resizeEvent(e);
    }

private:
    QImage* image_;
};

class ImageView : public QWidget {
    Q_OBJECT
public:
    ImageView(QImage* image, QWidget* parent) : QWidget(parent)
    {
        setObjectName("ImageView");
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(460, 490);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        // The only child, laid out with no margins; previewImage returns it.
        l->addWidget(previewImage_p = new OvImage(image, this));
    }
    OvImage* previewImage() const { return previewImage_p; }
    OvImage* previewImage_p;
signals:
    void requestUpdate(const QRect& rect);
    void modeChange(const QRect& rect, int mode);
};

class NavView : public QFrame {
    Q_OBJECT
public:
    NavView(QImage* image, QWidget* parent) : QFrame(parent)
    {
        setObjectName("NavView");
        setFixedSize(240, 180);
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        auto* label = new QLabel(this);
        label->setGeometry(0, 0, 240, 180);
        // The thumbnail is scaled once here to fit 240x180.
        label->setPixmap(QPixmap::fromImage(image->scaled(240, 180, Qt::KeepAspectRatio)));
    }
signals:
    void moveOrig(const QPoint& p);
    void panningCompleted();
public slots:
    void displayImageRect(const QRect& rect, int dec) {}
    void setRoi(const QRect& rect) {}
};

class OvSlider : public QWidget {
    Q_OBJECT
public:
    OvSlider(QWidget* parent, const QString& labelText, const QString& name, double min, double max, double def,
             const QString& format, bool tracking)
        : QWidget(parent), minValue(min), maxValue(max), defaultValue(def), format(format), name_(name)
    {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        auto* row = new QHBoxLayout;
        row->addWidget(label = new QLabel(labelText));
        row->addWidget(valueEdit = new QLineEdit);
        valueEdit->setFixedWidth(50);
        l->addLayout(row);
        l->addWidget(slider = new QSlider(Qt::Horizontal));
        // Positions are the value x 100, truncated by int().
        slider->setRange(int(min * 100), int(max * 100));
        // Called last because it writes to valueEdit and slider.
        setValue(def);
    }
    QString name() const { return name_; }
    // The value is stored unclamped, but the slider gets the clamped one. For example, 1.234 with
    // a range of 0 to 1 shows "1.23" in the box and puts the slider at position 100.
    void setValue(double v)
    {
        value = v;
        valueEdit->setText(QString::number(v, 'f', format == "%5.0f" ? 0 : 2));
        slider->setValue(int(std::clamp(v, minValue, maxValue) * 100));
    }
    QSlider* slider;
    QLabel* label;
    QLineEdit* valueEdit;
    double minValue;
    double maxValue;
    double value = 0;
    double defaultValue;
    QString format;
signals:
    void sliderChanged(OvSlider* slider);

private:
    QString name_;
};
