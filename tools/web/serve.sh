#!/bin/sh
# Serves the browser build (build/web/, made by `make web`) over http on PORT (default 8080),
# on every interface so that a phone on the same network can open it, and prints the addresses.
# Stops with Ctrl-C. Serves only that folder.
set -eu

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
PAGE="$ROOT/build/web"
PORT=${1:-8080}

[ -f "$PAGE/index.html" ] || { echo "serve-web: $PAGE/index.html is not built: run make web" >&2; exit 2; }
case $PORT in
  '' | *[!0-9]*) echo "serve-web: the port must be a number, not '$PORT'" >&2; exit 2 ;;
esac

echo "Bottle Range in the browser:"
echo "  on this machine:    http://localhost:$PORT/"
for address in $(hostname -I 2>/dev/null); do
  case $address in
    *:*) echo "  on the network:     http://[$address]:$PORT/" ;;
    *) echo "  on the network:     http://$address:$PORT/" ;;
  esac
done
exec python3 -m http.server "$PORT" --bind 0.0.0.0 --directory "$PAGE"
