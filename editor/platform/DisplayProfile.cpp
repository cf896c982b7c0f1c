/*
 * Finds the widget's screen index and derives the property name from it. It then reads that
 * property as 8-bit data from the first root window of the X connection. Every failure along the
 * way yields an empty array: no connection, no root, an unknown atom, the wrong format or an
 * oversized property.
 */
#include "platform/DisplayProfile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/X11Connection.h"

namespace {

int monitorIndex(const QWidget* widget)
{
    if (!widget)
        return 0;
    // A screen missing from the list (index -1) falls back to monitor 0.
    const int index = int(QGuiApplication::screens().indexOf(widget->window()->screen()));
    return index < 0 ? 0 : index;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    const xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return roots.rem > 0 ? roots.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

}  // namespace

QByteArray displayProfileAtomName(int monitor)
{
    return monitor == 0 ? QByteArray("_ICC_PROFILE") : "_ICC_PROFILE_" + QByteArray::number(monitor);
}

QByteArray readDisplayProfile(const QWidget* widget)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return {};
    const xcb_window_t root = rootWindow(connection);
    if (root == XCB_WINDOW_NONE)
        return {};

    const QByteArray name = displayProfileAtomName(monitorIndex(widget));
    XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};

    XcbReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxDisplayProfileBytes / 4),
        nullptr));
    if (!property || property->format != 8 || property->bytes_after != 0)
        return {};
    const int length = xcb_get_property_value_length(property.get());
    if (length <= 0)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())), length);
}
