#!/usr/bin/env bash
# Sets everything up, builds Wagonwise and opens it in a window. Where no display can be opened it
# plays the demo headless instead: the trace goes to the terminal and the screenshots to a folder.
set -euo pipefail
cd "$(dirname "$0")/.."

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
