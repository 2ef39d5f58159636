#!/bin/sh
# One copy of the window app runs per data folder: a second start with a link hands the link to
# the running copy and ends at once (no second window); the running copy takes it as a link and
# comes to the front. Two real processes; skipped where no display can be opened.
# usage: second_start_hands_over.sh WAGONWISE CONTENT
app="$1" content="$2"
work="$(mktemp -d)" || exit 1
first=""
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy
"$app" --data-dir "$work/data" --content "$content" --screen 640x360 >"$work/first.out" 2>"$work/first.err" &
first=$!
# The first copy listens once it has started.
n=0
until ls "$XDG_RUNTIME_DIR"/wagonwise-*.sock >/dev/null 2>&1; do
  if ! kill -0 "$first" 2>/dev/null; then
    if grep -q "no display" "$work/first.err"; then echo "no display: skipped"; exit 77; fi
    echo "the first copy ended:"; cat "$work/first.err"; exit 1
  fi
  n=$((n + 1)); [ $n -lt 300 ] || { echo "the first copy never listened"; cat "$work/first.err"; exit 1; }
  sleep 0.1
done
# The second start: it must hand over and end by itself, quickly, with 0.
timeout 20 "$app" --data-dir "$work/data" --content "$content" 'wagonwise://open?3:Apple' \
  >"$work/second.out" 2>"$work/second.err"
status=$?
[ "$status" -eq 0 ] || { echo "the second start ended with $status:"; cat "$work/second.err"; exit 1; }
grep -q "already running; the link was handed to it" "$work/second.err" || {
  echo "the second start did not say it handed over:"; cat "$work/second.err"; exit 1; }
# The first copy received the link.
n=0
until grep -q 'a later start handed over the link \\"wagonwise://open?3:Apple\\"\|a later start handed over the link "wagonwise://open?3:Apple"' "$work/first.err"; do
  n=$((n + 1)); [ $n -lt 100 ] || { echo "the running copy never got the link:"; cat "$work/first.err"; exit 1; }
  sleep 0.1
done
kill -0 "$first" || { echo "the running copy ended"; exit 1; }
# A headless run on the same folder is not handed over: it runs and says it keeps no change.
printf 'frames 1\n' >"$work/one.wws"
"$app" --headless --script "$work/one.wws" --data-dir "$work/data" --content "$content" \
  >"$work/headless.out" 2>"$work/headless.err" || { echo "the headless run failed"; cat "$work/headless.err"; exit 1; }
grep -q "keeps no change to its settings" "$work/headless.err" || {
  echo "the headless run did not say it keeps no change:"; cat "$work/headless.err"; exit 1; }
echo "a second start handed its link over"
