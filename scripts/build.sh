#!/usr/bin/env bash
# Configures and builds the project into build/ (or $OV_BUILD_DIR).
# OV_SANITIZE=ON builds with AddressSanitizer and UBSan; OV_WERROR=ON makes every compiler warning
# an error; OV_JOBS sets the number of parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${OV_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE="${OV_BUILD_TYPE:-Release}" \
  -DOV_SANITIZE="${OV_SANITIZE:-OFF}" \
  -DOV_WERROR="${OV_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "${OV_JOBS:-$(nproc)}"
