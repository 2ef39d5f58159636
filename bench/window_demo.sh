#!/usr/bin/env bash
# The demo as a window shows it: content/demo.wws run with --window in a window of the given size
# under its own Xvfb display (no GPU: the window draws in software), beside the same script run
# headless. Prints, for each, the peak resident memory (VmHWM, from /usr/bin/time) and the wall
# time, and checks that the two traces are the same line for line. Both runs take the demo's
# screenshots, into a scratch folder.
#
# Usage: bench/window_demo.sh [BUILD] [WxH]
#   BUILD   a build folder with wagonwise (default build/release)
#   WxH     window and screen size (default 1920x1080)
# Exits 1 when the window run fails or its trace differs from the headless one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
size=${2:-1920x1080}
app="$PWD/$build/wagonwise"
[ -x "$app" ] || { echo "no $app: build it first" >&2; exit 2; }

if [ -z "${WINDOW_DEMO_DISPLAY:-}" ]; then
    # Re-run inside a private X server of the window's size.
    exec xvfb-run -a -s "-screen 0 ${size}x24" env WINDOW_DEMO_DISPLAY=1 "$0" "$build" "$size"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
demo="$PWD/content/demo.wws"
content="$PWD/content"

# run LABEL MODE: the demo in its own folder; prints the label, the peak and the wall time.
run() {
    local label=$1 mode=$2
    mkdir -p "$work/$mode"
    if ! (cd "$work/$mode" && /usr/bin/time -f "%M %e" -o "$work/$mode.time" \
        "$app" "--$mode" --script "$demo" --content "$content" --screen "$size" \
        > "$work/$mode.trace"); then
        echo "the $label run failed" >&2
        exit 1
    fi
    read -r kb secs < "$work/$mode.time"
    awk -v l="$label" -v kb="$kb" -v s="$secs" \
        'BEGIN { printf "%-22s %6.1f MiB peak  %6.1f s\n", l, kb / 1024, s }'
}

echo "demo at ${size}"
run "headless" headless
run "window" window
if cmp -s "$work/headless.trace" "$work/window.trace"; then
    echo "traces: the same ($(wc -l < "$work/window.trace") lines)"
else
    echo "traces differ:" >&2
    diff "$work/headless.trace" "$work/window.trace" | head -20 >&2
    exit 1
fi
