#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The build is run-main.sh's (the same
# settings.sh), so that after it only the fuzz harnesses below are left to compile.
set -euo pipefail
# shellcheck source=scripts/settings.sh
source "$(dirname "$0")/settings.sh"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
# The fuzz harnesses of tests/fuzz: a clang build of their own in the folder "fuzz" of the main
# build, whose tests (label "fuzz") the ctest run below includes. Skipped without clang.
if command -v clang >/dev/null && command -v clang++ >/dev/null; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOV_FUZZ=ON \
    -DOV_WERROR="$werror" >/dev/null
  cmake --build "$build/fuzz" -j "$jobs" --target ov_fuzzers
else
  echo "test: no clang, the fuzz harnesses are not built"
fi
provide_runtime_folder
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
