// Whether a key is down on the keyboard right now, asked of the window system.
//
// X11 repeats a held key as pairs of a release and a press; Qt marks the release of a pair as
// auto-repeated only when it finds the press already queued, which it misses now and then. The
// server's key map tells for sure: after the release of a pair the key is down again. The question
// is a round trip to the X server through the platform's connection; on every other platform
// (offscreen, Wayland) there is no answer.
#pragma once

#include <QtGlobal>

#include <optional>

// True while the key with the native scan code (the X key code) is down; none when the platform
// cannot tell or the code is no key code.
std::optional<bool> keyIsDown(quint32 nativeScanCode);
