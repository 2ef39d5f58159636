#!/usr/bin/env bash
# Sets everything up, builds Wagonwise and opens it in a window. Where no display can be opened it
# plays the demo headless instead: the trace goes to the terminal and the screenshots to a folder.
#
# With --web it builds the browser version instead (scripts/web.sh) and serves it on
# http://127.0.0.1:8080/ until stopped (Ctrl-C); any further options go to the server
# (--host 0.0.0.0 lets a phone on the same network reach it, --port N picks another port).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--web" ]; then
  shift
  bash scripts/web.sh build
  echo "Open the address below in a browser (Ctrl-C stops the server)."
  echo "From a phone on the same network: bash scripts/run.sh --web --host 0.0.0.0, then open"
  echo "http://THIS-MACHINE'S-ADDRESS:8080/. The offline copy (a service worker) and 'add to home screen'"
  echo "need https or localhost; over plain http from another machine the app runs but is not kept."
  exec bash scripts/web.sh serve --port 8080 "$@"
fi

bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DWAGON_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target wagonwise content_audio

app=build/release/wagonwise
status=0
"$app" "$@" || status=$?
# Exit code 2 is the app's "no display could be opened" (or a bad command line, already explained).
[ "$status" -eq 2 ] || exit "$status"

shots="$PWD/out/demo"
mkdir -p "$shots"
echo "No display could be opened: playing the demo headless instead."
(cd "$shots" && "$OLDPWD/$app" --headless --script "$OLDPWD/content/demo.wws" --content "$OLDPWD/content")
echo "Screenshots of the demo are in $shots"
