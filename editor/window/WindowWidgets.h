// Small helpers that the main window's building code shares across its files.
#pragma once

#include <QFont>
#include <QObject>

namespace windowwidgets {

// Every widget of the window gets an object name, so that it can be found by name.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

// base at another point size.
inline QFont pointFont(const QFont& base, int points)
{
    QFont font = base;
    font.setPointSize(points);
    return font;
}

}  // namespace windowwidgets
