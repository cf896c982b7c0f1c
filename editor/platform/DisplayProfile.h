// The ICC profile of the monitor that shows a widget.
//
// On X11 colour-management daemons and calibration tools publish the profile of monitor n on the
// root window, in the property "_ICC_PROFILE" (n = 0) or "_ICC_PROFILE_<n>" (n > 0). It is read
// through the platform's X connection, only when the platform is xcb and the connection exists;
// every other platform (offscreen, Wayland) has no profile, which stands for sRGB.
#pragma once

#include <QByteArray>

class QWidget;

// The largest profile taken from the X server.
inline constexpr int kMaxDisplayProfileBytes = 16 * 1024 * 1024;

// The profile bytes; empty when there is none. A null widget stands for the first screen.
QByteArray readDisplayProfile(const QWidget* widget);

// The name of the root-window property that holds monitor n's profile.
QByteArray displayProfileAtomName(int monitor);
