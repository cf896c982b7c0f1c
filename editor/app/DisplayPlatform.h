// The class library's platform for a run without a display. A run that shows no window (the host
// replays an action, or there is no host to answer) needs no display; without one, the library's
// default platform would end the program before it starts. The platform is chosen when the
// application object is made, so this runs before it.
#pragma once

namespace ov {

// Sets QT_QPA_PLATFORM to "offscreen" when the run shows no window and the environment names
// neither a display (DISPLAY, WAYLAND_DISPLAY) nor a platform (QT_QPA_PLATFORM, which always
// wins). True when it did.
bool chooseOffscreenPlatformWithoutDisplay(bool showsWindow);

}  // namespace ov
