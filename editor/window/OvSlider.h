// The labelled slider of the parameter panel: a caption, a small value box and a horizontal
// slider for one real value between minValue and maxValue. The slider moves in steps of 0.01
// (positions are the value x 100, rounded to the nearest position).
//
// sliderChanged reports a finished change by the user only (handle released, step taken, value
// confirmed by Return or by leaving the box, "[" or "]", double click); the owner then reads
// value. Dragging the handle updates value and the box without a signal, and setValue(double)
// from the owner never emits.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QSlider;

class OvSlider : public QWidget {
    Q_OBJECT

public:
    OvSlider(QWidget* parent, const QString& label, const QString& name, double min, double max, double def,
             const QString& format, bool tracking);
    ~OvSlider() override;

    // The name given at construction (the window gives the parameter code).
    QString name() const { return name_; }
    // Sets the value from the owner: clamped (NaN gives the minimum), handle moved, no signal.
    // The box shows x itself, as given.
    void setValue(double x);

    // The slider position that shows v: v x 100 rounded to the nearest position.
    static int positionFor(double v);
    // The box text of v: an integer (truncated) when intDisplay, else two decimals.
    QString displayText(double v) const;

    QSlider* slider;       // positions are value x 100
    QLabel* label;         // the caption; its buddy is slider
    QLineEdit* valueEdit;  // the value box
    double minValue;
    double maxValue;
    double value;  // the current value; the owner reads it after sliderChanged
    double defaultValue;
    QString format;   // the display format given at construction, such as "%5.2f"
    bool tracking;    // passed to slider
    bool intDisplay;  // format's fourth character is "0", as in "%5.0f"

signals:
    void sliderChanged(OvSlider* slider);

public slots:
    // The handle moved to position v: value follows, no signal.
    void setValue(int v);
    void doSliderReleased();
    void doActionTriggered(int action);
    // Each edit of the box: value is the text read as a number (0 when it is none).
    void doValueChanged(const QString& valStr);
    // The handle pressed: nothing changes; the value follows the handle as it moves (setValue) and
    // the window hears of it when the handle is released (doSliderReleased).
    void doSliderPressed() {}
    // Return in the box, or the box lost the focus: clamp, move the handle, emit sliderChanged.
    void doEditFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // v within minValue and maxValue: a value beyond one is taken at it, NaN at the minimum.
    double clamped(double v) const;

    QString name_;
};
