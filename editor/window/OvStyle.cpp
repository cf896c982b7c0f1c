/*
 * Wraps Qt's Windows style and, in polish, replaces whatever palette it is given with a dark one
 * built on (50, 50, 50), then sets the base, light, highlight and window colours.
 */
#include "window/OvStyle.h"

#include <QColor>
#include <QPalette>
#include <QStyleFactory>

OvStyle::OvStyle() : QProxyStyle(QStyleFactory::create("Windows")) { setObjectName("OvStyle"); }

void OvStyle::polish(QPalette& palette)
{
    palette = QPalette(QColor(50, 50, 50));
    palette.setColor(QPalette::All, QPalette::Base, QColor(88, 88, 88));
    palette.setColor(QPalette::All, QPalette::Light, QColor(88, 88, 88));
    palette.setColor(QPalette::All, QPalette::Highlight, QColor(66, 128, 255));
    palette.setColor(QPalette::All, QPalette::Window, QColor(50, 50, 50));
}
