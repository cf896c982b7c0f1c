/*
 * Hands out Qt's X11 native connection only on the xcb platform with a live application; otherwise
 * returns null.
 */
#include "platform/X11Connection.h"

#include <QGuiApplication>

xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
