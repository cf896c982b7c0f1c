# shellcheck shell=bash disable=SC2034
# The scripts' shared settings, sourced by each of them (not run on its own):
#   root    the checkout's top folder
#   build   the build folder: $OV_BUILD_DIR (relative to the current folder), or build/ in the
#           checkout; always absolute here
#   werror  ON, unless OV_WERROR=OFF: every compiler warning in the project's code is an error
#   jobs    the parallel jobs of a build: $OV_JOBS, or every processor
# Every script configures the build from these alone, so that one script's build is the next one's:
# run-main.sh followed by test.sh compiles the project once.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m -- "${OV_BUILD_DIR:-$root/build}")
werror=${OV_WERROR:-ON}
jobs=${OV_JOBS:-$(nproc)}
