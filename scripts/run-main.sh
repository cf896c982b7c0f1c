#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: the whole road from the host to the
# result.
#
# The system is installed into build/install with a registry file of its own
# (build/install/etc/orvelworks/registry.reg). The test host ovhost then loads the installed
# plug-in module, which starts the installed editor, which filters the bundled photograph through
# the engine library and hands the result back. Without --ui the host replays an action without
# dialogs: the editor applies the parameters of build/out/flatten-params.txt (flattened, with
# edges) at once, without a window. With --ui (a display is needed) the editor's window opens;
# OK (Ctrl+Return) filters, Cancel (or Escape) ends without a result.
#
# usage: run-main.sh [--ui]
set -euo pipefail
# shellcheck source=scripts/settings.sh
source "$(dirname "$0")/settings.sh"
ui=()
if [ "${1:-}" = "--ui" ]; then
  ui=(--ui)
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--ui]" >&2
  exit 2
fi
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
provide_runtime_folder
prefix=$build/install
cmake --install "$build" --prefix "$prefix" >/dev/null
export OV_REGISTRY_FILE=$prefix/etc/orvelworks/registry.reg

out=$build/out
mkdir -p "$out"
params=$out/flatten-params.txt
printf 'bvsz 0.8\ndk__ 1\n' >"$params"
result=$out/astronaut-result.png
status=0
module=$(find "$prefix" -name ovbrevinor3ps_x64.so -print -quit)
"$build/bin/ovhost" --module "$module" "${ui[@]}" \
  --params "$params" --save-params "$out/astronaut-result-params.txt" \
  "$root/samples/astronaut.png" "$result" || status=$?
case $status in
  0) echo "result: $result (final parameters in $out/astronaut-result-params.txt)" ;;
  1) echo "cancelled in the editor: no result written" ;;
  *) echo "the filter failed (ovhost exit status $status): no result written" >&2 ;;
esac
exit "$status"
