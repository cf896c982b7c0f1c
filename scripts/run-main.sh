#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job.
#
# The main job runs the most complete step of the system that stands. For now that is the
# engine library on its own, without host, plug-in or editor: ovengine_filter loads
# libovibrevinor30.so by absolute path and filters the bundled photograph through
# ovBrevinorRGB2 as the editor's OK does, at the values of the default parameters (which
# leave a photograph as it is: only the neutral colour stage runs), and once more flattened
# with edges (BVSZ=0.8 DK=1), writing both results to build/out/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${OV_BUILD_DIR:-$root/build}
mkdir -p "$build/out"
"$build/bin/ovengine_filter" "$root/samples/astronaut.png" "$build/out/astronaut-filtered.png"
"$build/bin/ovengine_filter" "$root/samples/astronaut.png" "$build/out/astronaut-flattened.png" BVSZ=0.8 DK=1
