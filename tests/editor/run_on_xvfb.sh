#!/bin/sh
# Runs a test program on a private X server of its own. Without Xvfb the program runs with no
# display at all, and its tests skip.
if command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$@"
fi
unset DISPLAY WAYLAND_DISPLAY
exec "$@"
