#!/usr/bin/env bash
# What the app costs in a window while nobody touches it: cores used and peak memory, idle on the
# home screen and idle in a lesson of each kind (words, letters, numbers, tracing), beside a bare
# SDL window of the same size. Runs under its own Xvfb display (no GPU: SDL's GL renderer would be
# Mesa's software GL).
#
# Usage: bench/window_idle.sh [BUILD] [SECONDS] [WxH]
#   BUILD   a build folder with wagonwise and bench_bare_window (cmake -DWAGON_BENCH=ON),
#           default build/release
#   SECONDS how long each idle stretch is measured (default 20), after the app has settled
#   WxH     window size (default 1920x1080)
# Each line: what ran, cores used over the stretch (CPU seconds / wall seconds, all threads) and
# the peak resident memory of the process (VmHWM).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
secs=${2:-20}
size=${3:-1920x1080}
w=${size%x*}
h=${size#*x}
app="$build/wagonwise"
bare="$build/bench/bench_bare_window"
[ -x "$app" ] || { echo "no $app: build it first" >&2; exit 2; }
[ -x "$bare" ] || { echo "no $bare: configure with -DWAGON_BENCH=ON" >&2; exit 2; }

if [ -z "${WINDOW_IDLE_DISPLAY:-}" ]; then
    # Re-run inside a private X server of the window's size.
    exec xvfb-run -a -s "-screen 0 ${w}x${h}x24" env WINDOW_IDLE_DISPLAY=1 "$0" "$build" "$secs" "$size"
fi

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure LABEL SETTLE-SECONDS COMMAND...: starts the command, lets it settle, then measures.
measure() {
    local label=$1 settle=$2
    shift 2
    local data
    data=$(mktemp -d)
    "$@" --data-dir "$data" >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"
    local t0 c0 t1 c1
    t0=$(date +%s.%N)
    c0=$(cpu_ticks $pid)
    sleep "$secs"
    c1=$(cpu_ticks $pid)
    t1=$(date +%s.%N)
    local peak
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill -TERM $pid
    wait $pid 2>/dev/null || true
    rm -rf "$data"
    awk -v l="$label" -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v k="$ticks" -v p="$peak" \
        'BEGIN { printf "%-28s %5.2f cores  %6.1f MiB peak\n", l, (c1 - c0) / k / (t1 - t0), p / 1024 }'
}

# The bare window takes no options: the wrapper drops --data-dir and becomes the window process.
bare_run() { exec "$bare" "$w" "$h"; }

echo "window ${w}x${h}, ${secs} s idle each"
measure "bare SDL window" 2 bare_run
# The splash plays for about 14 s before home; a launch link opens its lesson after it.
measure "home" 18 "$app" --screen "$size"
measure "lesson: words (Apple)" 24 "$app" --screen "$size" "wagonwise://open?words:Apple"
measure "lesson: letters (A)" 24 "$app" --screen "$size" "wagonwise://open?CapitalABCD:A"
measure "lesson: numbers (7)" 24 "$app" --screen "$size" "wagonwise://open?numbers:7"
measure "lesson: tracing (A)" 24 "$app" --screen "$size" "wagonwise://open?Trace:A"
