#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Every compiler warning in the project's code is an error here (OV_WERROR=OFF lets them pass).
export OV_WERROR=${OV_WERROR:-ON}
"$root/scripts/build.sh"
build=${OV_BUILD_DIR:-$root/build}
# The fuzz harnesses of tests/fuzz: a clang build of their own in the folder "fuzz" of the main
# build, whose tests (label "fuzz") the ctest run below includes. Skipped without clang.
if command -v clang >/dev/null && command -v clang++ >/dev/null; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOV_FUZZ=ON \
    -DOV_WERROR="$OV_WERROR" >/dev/null
  cmake --build "$build/fuzz" -j "${OV_JOBS:-$(nproc)}" --target ov_fuzzers
else
  echo "test: no clang, the fuzz harnesses are not built"
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
