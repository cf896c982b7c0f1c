// The class library's platform for a run that shows no window (the host replays an action, or
// there is no host to answer). Such a run needs no display, and must not depend on one: without
// a display the library's default platform would end the program before it starts, and with a
// display that cannot be reached (a stale SSH session's DISPLAY, a closed virtual display) it
// would end it just the same. The platform is chosen when the application object is made, so
// this runs before it.
#pragma once

namespace ov {

// Sets QT_QPA_PLATFORM to "offscreen" when the run shows no window, whatever DISPLAY and
// WAYLAND_DISPLAY say, unless the environment names a platform (QT_QPA_PLATFORM, which always
// wins). True when it did.
bool chooseOffscreenPlatformWithoutWindow(bool showsWindow);

}  // namespace ov
