#!/bin/sh
# Runs a test program on a private X server of its own, with a screen of 1024 x 768 or of the size
# OV_XVFB_SCREEN names (e.g. 1920x1080x24). Without Xvfb the program runs with no display at all,
# and its tests skip.
if command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 ${OV_XVFB_SCREEN:-1024x768x24} -nolisten tcp" "$@"
fi
unset DISPLAY WAYLAND_DISPLAY
exec "$@"
