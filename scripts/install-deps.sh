#!/usr/bin/env bash
# Installs, with apt, every Debian package the build, the tests and the benchmarks need.
# Packages already present are skipped; with nothing missing, no network is touched.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
  qt6-translations-l10n
  liblcms2-dev libboost-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libopencv-imgproc-dev
  libpng-dev libtiff-dev libxcb1-dev libx11-dev
  xvfb xauth fonts-dejavu-core
  xdotool
  openssl
  locales-all
  librsvg2-bin
  clang libclang-rt-dev libomp-dev clang-format-14
  fonts-ipafont-gothic poppler-utils
  imagemagick python3-pil
  libimage-exiftool-perl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: run as root to install missing packages" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
