#!/bin/sh
# Installs the Debian packages the browser build needs beyond `make deps`: emscripten to compile,
# dpkg-dev to unpack source packages, tcl for SQLite's build, chromium to run the page headless
# (tools/web/browser-run.mjs). Does nothing when all are
# present.
set -eu

PACKAGES="emscripten dpkg-dev tcl chromium ${WEB_TOOLS_EXTRA:-}"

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
  echo "install-tools: these packages are missing and installing them needs root:$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
