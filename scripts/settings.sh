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

# Names the build's own runtime folder ($build/runtime, mode 0700) in XDG_RUNTIME_DIR when none is
# named (as root, from a service), for the programs that run-main.sh and test.sh start: without one
# each editor run would keep a runtime folder of its own in the temporary folder.
provide_runtime_folder() {
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$build/runtime
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 0700 "$XDG_RUNTIME_DIR"
  fi
}
