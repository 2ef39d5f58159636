#!/usr/bin/env bash
# Memory over a long run: the app goes home -> word lesson -> home N times (headless, with a
# screenshot at each end, so that pictures are decoded and drawn), and the peak resident memory of
# a run of 1 round trip is compared with that of a run of N. No growth: the two stay within 5 MB.
#
#   bench/round_trips.sh [BINARY] [N]     (defaults: build/rel/wagonwise, 50)
#
# Prints one line per run and "growth KB"; exits 1 when the growth is 5 MB or more.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$root/build/rel/wagonwise}"
n="${2:-50}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

script() {
  cat <<HEAD
wait 1
until no-object SplashSkip timeout 20
until input-open timeout 5
tap Category_words
until input-open timeout 5
HEAD
  for ((i = 0; i < $1; ++i)); do
    cat <<TRIP
tap text=Apple
until scene-active PlayScreen timeout 3
until input-open timeout 5
wait 1
screenshot $work/lesson.png
tap BackButton
until scene-active Train_English timeout 4
until input-open timeout 5
wait 0.5
screenshot $work/home.png
TRIP
  done
}

peak() {
  script "$1" > "$work/trips$1.wws"
  if ! /usr/bin/time -f "%M" -o "$work/rss$1" "$bin" --headless --today 2024-05-01 \
    --script "$work/trips$1.wws" > /dev/null; then
    echo "the run of $1 round trips failed" >&2
    exit 1
  fi
  tail -n 1 "$work/rss$1"
}

first=$(peak 1)
last=$(peak "$n")
echo "1 round trip: peak $first KB"
echo "$n round trips: peak $last KB"
echo "growth $((last - first)) KB"
[ $((last - first)) -lt 5120 ]
