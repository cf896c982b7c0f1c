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
    double zoom() const { return zoom_; }
    double fitZoom() const
    {
        const double f = std::min(double(width()) / image_->width(), double(height()) / image_->height());
        return std::min(f, 1.0);
    }
    void setZoom(double z)
    {
        if (std::abs(zoom_ - z) <= 0.001)
            return;
        if (z <= fitZoom())
            z = fitZoom();
        if (z > 4)
            z = 4;
        zoom_ = z;
        QRect r = visibleImageRect();
        emit viewRectChanged(r, std::max(1, int(1 / zoom_)));
        update();
    }
    QRect visibleImageRect() const
    {
        return QRect(0, 0, std::min(image_->width(), int(width() / zoom_)),
                     std::min(image_->height(), int(height() / zoom_)));
    }
    void setToolMode(int mode) { toolMode_ = mode; }
    int toolMode() const { return toolMode_; }

signals:
    void viewRectChanged(QRect& rect, int dec);
    void setRoi(QRect& rect);
    void viewChanged();
    void mousePressedOnImage(bool pressed);
    void smallMouseMovement();

public slots:
    void updateView(QRect& rect) { update(); }
    void updateOrigPositionWithOffset(QPoint& offset) {}

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        QPainter p(this);
        const QSize s = image_->size().scaled(size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), *image_);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        if (fitZoom() > zoom_)
            setZoom(fitZoom());
        QFrame::resizeEvent(e);
    }

private:
    QImage* image_;
    double zoom_ = 1.0;
    int toolMode_ = 1;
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
        l->addWidget(new OvImage(image, this));
    }
signals:
    void requestUpdate(QRect& rect);
    void modeChange(QRect& rect, int mode);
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
        label->setPixmap(QPixmap::fromImage(image->scaled(240, 180, Qt::KeepAspectRatio)));
    }
signals:
    void moveOrig(QPoint& p);
    void panningCompleted();
public slots:
    void displayImageRect(QRect& rect, int dec) {}
    void setRoi(QRect& rect) {}
};

class OvSlider : public QWidget {
    Q_OBJECT
public:
    OvSlider(QWidget* parent, const QString& label, const QString& name, double min, double max, double def,
             const QString& format, bool tracking)
        : QWidget(parent), name_(name), label_(label), min_(min), max_(max), def_(def), format_(format)
    {
        setObjectName(name);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(label));
        row->addWidget(edit_ = new QLineEdit);
        edit_->setFixedWidth(50);
        l->addLayout(row);
        l->addWidget(slider_ = new QSlider(Qt::Horizontal));
        slider_->setRange(int(min * 100), int(max * 100));
        setValue(def);
    }
    QString name() const { return name_; }
    QString label() const { return label_; }
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    double defaultValue() const { return def_; }
    QString format() const { return format_; }
    double value() const { return value_; }
    void setValue(double v)
    {
        value_ = v;
        edit_->setText(QString::number(v, 'f', format_ == "%5.0f" ? 0 : 2));
        slider_->setValue(int(std::clamp(v, min_, max_) * 100));
    }
signals:
    void sliderChanged(OvSlider* slider);

private:
    QString name_, label_;
    double min_, max_, def_;
    QString format_;
    double value_ = 0;
    QLineEdit* edit_;
    QSlider* slider_;
};
