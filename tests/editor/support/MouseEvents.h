// Synthetic mouse events that carry exactly the buttons a test names, sent straight to a widget.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

#include <initializer_list>

// Sends one mouse event at pos (widget pixels): button is the button that changed (NoButton for
// a move), buttons those held after the event.
inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A left-button drag: press at from, a move to each point of path, release at the last point.
inline void leftDrag(QWidget* widget, QPoint from, std::initializer_list<QPoint> path)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QPoint last = from;
    for (QPoint p : path) {
        sendMouse(widget, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        last = p;
    }
    sendMouse(widget, QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
}
