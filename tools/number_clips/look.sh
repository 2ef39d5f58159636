#!/usr/bin/env bash
# Renders number clips headless, to look at them: for every number given, screenshots of the clip
# at a few moments, on a landscape and on a tall phone screen.
#
# The app always opens on its first scene, so this runs it on a copy of the content folder (links
# to the real files) whose first scene is only a camera and the clip.
#
# Usage: tools/number_clips/look.sh [--app BUILD/wagonwise] [--out DIR] N...
#   e.g. tools/number_clips/look.sh 1 7 11 100   -> DIR/N_<screen>_<seconds>s.png
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
app="$root/build/dev/wagonwise"
out="$root/build/number_clips"
while [ $# -gt 0 ]; do
  case "$1" in
    --app) app="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--app FILE] [--out DIR] N..." >&2; exit 2; }
[ -x "$app" ] || { echo "$app: not built" >&2; exit 2; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/content" "$work/content/scenes"
for f in "$root"/content/*; do
  [ "$(basename "$f")" = scenes ] || ln -s "$f" "$work/content/"
done

for n in "$@"; do
  case "$n" in '' | *[!0-9]*) echo "not a number: $n" >&2; exit 2 ;; esac
  cat >"$work/content/scenes/SplashScreen.json" <<EOF
{
  "objects": [
    {"name": "Camera", "tag": "MainCamera",
     "components": [{"type": "Camera", "orthographicSize": 5.4, "backgroundColor": "#B5E4FA"}]},
    {"template": "Clips/Numbers/$n"}
  ]
}
EOF
  for screen in 1920x1080 1080x2400; do
    script="$work/look.wws"
    : >"$script"
    at=0
    for t in 0.6 2.0 4.6 7.0; do
      echo "wait $(python3 -c "print(round($t - $at, 3))")" >>"$script"
      echo "screenshot $out/${n}_${screen}_${t}s.png" >>"$script"
      at=$t
    done
    "$app" --headless --screen "$screen" --content "$work/content" --script "$script" >/dev/null
  done
done
echo "screenshots in $out"
