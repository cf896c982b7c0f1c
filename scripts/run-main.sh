#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job.
#
# The main job runs the most complete step of the system that stands. For now that is the
# engine library on its own: ovengine_roundtrip loads libovibrevinor30.so by absolute path
# and sends the bundled photograph's samples through the engine's range conversions,
# writing the result to build/out/. It does not filter the image: the filter export is not
# built yet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${OV_BUILD_DIR:-$root/build}
mkdir -p "$build/out"
"$build/bin/ovengine_roundtrip" "$root/samples/astronaut.png" "$build/out/astronaut-roundtrip.png"
