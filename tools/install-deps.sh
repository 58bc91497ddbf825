#!/bin/sh
# Installs the Debian packages the project builds against, or the packages named as arguments
# (the browser build's tools). Does nothing when all are present.
set -eu

PACKAGES="
  build-essential make cmake ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev libglm-dev
  libbullet-dev libopenal-dev libsndfile1-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libepoxy-dev libfontconfig-dev libharfbuzz-dev
  libcurl4-openssl-dev libpugixml-dev libcpp-httplib-dev
  libicu-dev libgettextpo-dev gettext
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk libgl1-mesa-dri libegl1 xvfb xauth librsvg2-bin libnotify-bin
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format clang-tidy
"
[ "$#" -gt 0 ] && PACKAGES="$*"

missing=""
for pkg in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $pkg"
  fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "$(basename "$0"): these packages are missing and installing them needs root: run this as" >&2
  echo "root once, or install sudo:$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
