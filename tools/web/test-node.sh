#!/bin/sh
# Plays every end-to-end script (tests/scripts/*.txt) on the browser build's code, headless under
# Node.js (bottle-range-node): the wasm game must pass what the desktop game passes. Prints one
# line a script and the closing count; exits non-zero when any failed.
#
#   tools/web/test-node.sh [BUILD_DIR [GENERATED_ASSETS]]
# (defaults build/web-cmake and build/release/assets). Environment: JOBS (default nproc).
set -eu

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build/web-cmake}" && pwd)
GENERATED=$(cd "${2:-$ROOT/build/release/assets}" 2>/dev/null && pwd || echo "${2:-$ROOT/build/release/assets}")
JOBS=${JOBS:-$(nproc)}
PROGRAM="$BUILD/bottle-range-node.js"
RUNS="$BUILD/node-script-runs"

[ -f "$PROGRAM" ] || { echo "test-node: $PROGRAM is not built (make web builds it)" >&2; exit 2; }
[ -d "$GENERATED" ] || { echo "test-node: no generated assets in $GENERATED" >&2; exit 2; }
rm -rf "$RUNS"
mkdir -p "$RUNS"
# The program's working folder, laid out as the page's data is.
ln -s "$ROOT/assets" "$RUNS/assets"
ln -s "$GENERATED" "$RUNS/built-assets"
cd "$RUNS"

# Node 18 and later have a fetch of their own, which emscripten 3.1.6's loader then takes for
# the browser's and fails to read the .wasm file with; without it the loader reads the file.
export NODE_OPTIONS="--no-experimental-fetch"

ls "$ROOT"/tests/scripts/*.txt | xargs -P "$JOBS" -I{} sh -c '
  name=$(basename "$1" .txt); dir="$2/$name"; mkdir -p "$dir"
  if node "$3" --headless --script "$1" --add-assets "$4/tests/assets" \
       --prefs "$dir/prefs.sqlite" --trace "$dir/trace.jsonl" \
       >"$dir/output.log" 2>&1; then
    echo "passed $name"
  else
    echo "FAILED $name (see $dir/output.log)"
  fi' sh {} "$RUNS" "$PROGRAM" "$ROOT" | sort -k2 | tee "$RUNS/results.txt"

passed=$(grep -c '^passed' "$RUNS/results.txt" || true)
failed=$(grep -c '^FAILED' "$RUNS/results.txt" || true)
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
