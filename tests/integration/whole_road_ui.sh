#!/bin/sh
# The whole road with the editor's window on an X server (run by run_on_xvfb.sh): ovhost --ui
# opens the editor; synthesised keys reset every parameter (Ctrl+Alt+R) and press OK
# (Ctrl+Return): the result and the saved parameters show the reset. A second run answers Escape
# (Cancel): exit status 1 and the output untouched. Exits 77 (skipped) without a display or xdotool.
#   whole_road_ui.sh <bin folder> <sample photograph> <work folder>
set -u
bin=$1 sample=$2 work=$3
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null 2>&1; then
  echo "skipped: needs an X server and xdotool"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work/config/OrvelWorks" "$work/install/Presets"
printf '[General]\nENABLE_AUTOUPD=0\n' >"$work/config/OrvelWorks/orvelbrevinor3.conf"
cat >"$work/registry.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ovbrevinor3_x64.exe]
"Path"="$bin/"

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Orvel Works\\Orvel Brevinor 3\\InstallPath]
@="$work/install/"
REG
export OV_REGISTRY_FILE="$work/registry.reg" XDG_CONFIG_HOME="$work/config" HOME="$work" QT_QPA_PLATFORM=xcb
unset OV_SHM_NS
printf 'bvsz 0.8\ndk__ 1\n' >"$work/params.txt"

fail() {
  echo "FAILED: $*"
  exit 1
}

# Starts ovhost --ui in the background, waits for the editor's window, sends the keys; the exit
# status of ovhost.
road() {
  output=$1
  shift
  "$bin/ovhost" --ui --params "$work/params.txt" --save-params "$work/saved.txt" "$sample" "$output" &
  host=$!
  # A run whose keys go astray must not hang the suite; a busy machine (a sanitizer build) is slow.
  (sleep 300 && kill "$host") >/dev/null 2>&1 &
  watchdog=$!
  window=$(timeout 120 xdotool search --sync --onlyvisible --classname ovbrevinor3_x64 | head -1)
  [ -n "$window" ] || { kill "$host"; fail "no editor window"; }
  sleep 2
  xdotool windowfocus --sync "$window" 2>/dev/null
  for keys in "$@"; do
    xdotool key "$keys"
    sleep 1
  done
  wait "$host"
  result=$?
  kill "$watchdog" 2>/dev/null
  return $result
}

road "$work/reset.png" ctrl+alt+r ctrl+Return
status=$?
[ "$status" -eq 0 ] || fail "OK run: ovhost exit status $status"
grep -qx 'bvsz 0' "$work/saved.txt" || fail "saved parameters do not show the reset: $(head -3 "$work/saved.txt")"
cmp -s "$work/reset.png" "$sample" && fail "the result equals the input"
[ -s "$work/reset.png" ] || fail "no result"

cp "$work/reset.png" "$work/kept.png"
road "$work/kept.png" Escape
status=$?
[ "$status" -eq 1 ] || fail "Escape run: ovhost exit status $status"
cmp -s "$work/reset.png" "$work/kept.png" || fail "the cancelled run changed its output"
echo "passed"
