#!/usr/bin/env bash
# Configures and builds the project into build/ (or $OV_BUILD_DIR).
# Every compiler warning in the project's code is an error (OV_WERROR=OFF lets them pass);
# OV_SANITIZE=ON builds with AddressSanitizer and UBSan; OV_BUILD_TYPE sets the build type
# (Release); OV_JOBS sets the number of parallel jobs. run-main.sh and test.sh build through this
# script, so that with the same variables they share one build.
set -euo pipefail
# shellcheck source=scripts/settings.sh
source "$(dirname "$0")/settings.sh"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE="${OV_BUILD_TYPE:-Release}" \
  -DOV_SANITIZE="${OV_SANITIZE:-OFF}" \
  -DOV_WERROR="$werror" >/dev/null
cmake --build "$build" -j "$jobs"
