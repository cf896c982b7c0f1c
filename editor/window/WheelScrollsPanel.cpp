#include "window/WheelScrollsPanel.h"

#include <QEvent>
#include <QWidget>

bool passWheelOn(QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    event->ignore();
    return true;
}

void WheelScrollsPanel::install(QWidget* panel)
{
    auto* filter = new WheelScrollsPanel(panel);
    for (QWidget* widget : panel->findChildren<QWidget*>()) {
        if (widget->window() != panel->window())
            continue;
        widget->installEventFilter(filter);
        // A combo box takes the focus from the wheel, and its arrow keys would then change it.
        if (widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
    }
}

bool WheelScrollsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // An open list is a window of its own: its wheel scrolls the list.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget && widget->window()->windowType() == Qt::Popup)
        return QObject::eventFilter(watched, event);
    return passWheelOn(event) || QObject::eventFilter(watched, event);
}
