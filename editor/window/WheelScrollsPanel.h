// The mouse wheel never changes a value of the parameter panel: over any of its controls (a list,
// a slider, a value box, a check box) the wheel scrolls the panel, and it gives no control the
// focus. A value changes only when the user opens a list or focuses a control by a click or Tab.
#pragma once

#include <QObject>

class QEvent;
class QWidget;

// A wheel event: ignored and stopped at the control, so that it goes on to the widgets around it
// (the scrolled panel). False for every other event.
bool passWheelOn(QEvent* event);

class WheelScrollsPanel : public QObject {
    Q_OBJECT

public:
    // Watches every widget inside panel (not the lists and menus its controls open, which keep
    // their wheel) and takes the wheel out of their focus policies.
    static void install(QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
