#include "window/OvSlider.h"

#include <QAbstractSlider>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/SaturatingInt.h"
#include "window/WheelScrollsPanel.h"

namespace {

// Positions moved by "[" and "]".
constexpr int kBracketStep = 10;

void setSmallFont(QWidget* widget)
{
    QFont font = widget->font();
    font.setPointSize(8);
    widget->setFont(font);
}

// Ctrl+Z and Ctrl+Shift+Z, the window's undo and redo, and the other keys the platform gives
// undo and redo.
bool isHistoryKey(const QKeyEvent& key)
{
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
           key.keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

}  // namespace

OvSlider::OvSlider(QWidget* parent, const QString& labelText, const QString& name, double min, double max, double def,
                   const QString& format, bool tracking)
    : QWidget(parent), minValue(min), maxValue(max), value(def), defaultValue(def), format(format), tracking(tracking),
      intDisplay(format.size() > 3 && format.at(3) == QLatin1Char('0')), name_(name)
{
    if (objectName().isEmpty())
        setObjectName("OvSlider");

    slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName("slider");
    slider->setRange(positionFor(min), positionFor(max));
    slider->setTracking(tracking);

    label = new QLabel(labelText, this);
    label->setObjectName("label");
    setSmallFont(label);
    label->setBuddy(slider);

    valueEdit = new QLineEdit(this);
    valueEdit->setObjectName("valueEdit");
    valueEdit->setMaxLength(5);
    valueEdit->setMaximumWidth(36);
    setSmallFont(valueEdit);
    valueEdit->setAlignment(Qt::AlignRight);
    valueEdit->setFrame(false);
    valueEdit->setFocusPolicy(Qt::StrongFocus);

    auto* row = new QHBoxLayout;
    row->setObjectName("labelRow");
    row->addWidget(label);
    row->addStretch();
    row->addWidget(valueEdit);
    auto* column = new QVBoxLayout(this);
    column->setObjectName("sliderColumn");
    column->setSpacing(1);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row);
    column->addWidget(slider);

    connect(slider, &QSlider::sliderMoved, this, qOverload<int>(&OvSlider::setValue));
    connect(slider, &QSlider::sliderReleased, this, &OvSlider::doSliderReleased);
    connect(slider, &QSlider::actionTriggered, this, &OvSlider::doActionTriggered);
    connect(valueEdit, &QLineEdit::textEdited, this, &OvSlider::doValueChanged);
    // A finished edit is Return or the box losing the focus (the focus-out half is in eventFilter).
    connect(valueEdit, &QLineEdit::returnPressed, this, &OvSlider::doEditFinished);
    slider->installEventFilter(this);
    valueEdit->installEventFilter(this);
}

OvSlider::~OvSlider()
{
    // The box loses the focus while it is destroyed: that is no finished edit.
    valueEdit->removeEventFilter(this);
    slider->removeEventFilter(this);
}

int OvSlider::positionFor(double v) { return ov::roundSat(v * 100.0); }

QString OvSlider::displayText(double v) const
{
    if (intDisplay)
        return QString::number(ov::truncSat(v));
    return QString::number(v, 'f', 2);
}

double OvSlider::clamped(double v) const
{
    if (std::isnan(v))
        return minValue;
    if (v > maxValue)
        v = maxValue;
    if (v < minValue)
        v = minValue;
    return v;
}

void OvSlider::setValue(int v)
{
    value = clamped(v / 100.0);
    valueEdit->setText(displayText(value));
}

void OvSlider::setValue(double x)
{
    value = clamped(x);
    slider->setValue(positionFor(value));
    // The box shows the number as given; a value that is no finite number shows as stored.
    valueEdit->setText(displayText(std::isfinite(x) ? x : value));
}

void OvSlider::doValueChanged(const QString& valStr)
{
    bool ok = false;
    double v = valStr.toDouble(&ok);
    // "nan", "inf" and "-inf" read as numbers but count as none.
    value = ok && std::isfinite(v) ? v : 0.0;
}

void OvSlider::doEditFinished()
{
    if (value > maxValue) {
        value = maxValue;
        valueEdit->setText(QString::number(value, 'g', 6));
    }
    if (value < minValue) {
        value = minValue;
        valueEdit->setText(QString::number(value, 'g', 6));
    }
    slider->setValue(positionFor(value));
    emit sliderChanged(this);
}

void OvSlider::doSliderReleased() { emit sliderChanged(this); }

void OvSlider::doActionTriggered(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
        // The action has moved the position already; the slider's value follows after this.
        setValue(slider->sliderPosition());
        break;
    case QAbstractSlider::SliderToMinimum:
        setValue(positionFor(minValue));
        break;
    case QAbstractSlider::SliderToMaximum:
        setValue(positionFor(maxValue));
        break;
    default:
        return;
    }
    emit sliderChanged(this);
}

void OvSlider::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    if (event->key() == Qt::Key_BracketLeft)
        step = -kBracketStep;
    else if (event->key() == Qt::Key_BracketRight)
        step = kBracketStep;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    long long target = static_cast<long long>(slider->value()) + step;
    slider->setValue(static_cast<int>(std::clamp<long long>(target, slider->minimum(), slider->maximum())));
    setValue(slider->value());
    emit sliderChanged(this);
}

void OvSlider::mouseDoubleClickEvent(QMouseEvent* /*event*/)
{
    setValue(defaultValue);
    emit sliderChanged(this);
}

bool OvSlider::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel never changes the value; ignored, it goes on to the panel around, which scrolls.
    if (watched == slider && passWheelOn(event))
        return true;
    // Undo and redo belong to the window's parameter history, wherever the focus is: the box
    // neither claims their keys from the window's shortcuts nor undoes its own text.
    if (watched == valueEdit && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        isHistoryKey(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    // Leaving the box finishes an edit, except for a pop-up taking the focus and for the window
    // being closed or destroyed (its owner may be half gone by then).
    if (watched == valueEdit && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !window()->isHidden())
        doEditFinished();
    return QWidget::eventFilter(watched, event);
}
