#!/bin/sh
# Runs the browser test (tools/web/browser-test.mjs) on the built page: serves build/web/ on a free
# port of the loopback interface for the test's length, prints what the page weighs as served
# compressed (gzip -9), and exits with the test's verdict. Screenshots go to OUT-DIR.
#
#   tools/web/test-browser.sh [OUT-DIR]      (default build/web-browser-test)
set -eu

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
PAGE="$ROOT/build/web"
OUT=${1:-$ROOT/build/web-browser-test}

[ -f "$PAGE/index.html" ] || { echo "test-browser: $PAGE/index.html is not built: run make web" >&2; exit 2; }

total=0
for file in "$PAGE"/*; do
  [ -f "$file" ] || continue
  size=$(gzip -9c "$file" | wc -c)
  echo "test-browser: $(basename "$file") $(wc -c <"$file") bytes, $size gzipped"
  total=$((total + size))
done
echo "test-browser: the page is $total bytes gzipped (-9), all files served"

PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$PAGE" >/dev/null 2>&1 &
SERVER=$!
trap 'kill "$SERVER" 2>/dev/null' EXIT INT TERM
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$PORT/index.html')" \
    2>/dev/null && break
  sleep 0.1
done
# localhost: a secure context, as https is on a phone (the Web Lock, the clipboard).
node --experimental-websocket "$ROOT/tools/web/browser-test.mjs" \
  "http://localhost:$PORT/index.html" "$OUT"
