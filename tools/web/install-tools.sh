#!/bin/sh
# Installs the Debian packages the browser build needs beyond `make deps`: emscripten to compile,
# dpkg-dev to unpack source packages, tcl for SQLite's build, icupkg (icu-devtools) to pack ICU's
# data, hb-subset (libharfbuzz-bin) to cut the page's CJK fonts down, chromium to run the page
# headless (tools/web/browser-run.mjs). Does nothing when all are present.
set -eu
# shellcheck disable=SC2086
exec "$(dirname "$0")/../install-deps.sh" emscripten dpkg-dev tcl icu-devtools libharfbuzz-bin chromium ${WEB_TOOLS_EXTRA:-}
