#!/bin/sh
# A headless run that dies of a fatal signal still leaves its trace up to its last whole line:
# standard output is written line by line, not held in a buffer the signal never flushes.
# usage: trace_survives_a_fatal_signal.sh WAGONWISE CONTENT
app="$1" content="$2"
work="$(mktemp -d)" || exit 1
trap 'rm -rf "$work"' EXIT
printf 'wait 3600\n' >"$work/long.wws"
timeout -s SEGV 3 "$app" --headless --script "$work/long.wws" --content "$content" \
  >"$work/trace" 2>"$work/errors"
lines="$(wc -l <"$work/trace")"
[ "$lines" -gt 0 ] || { echo "the run left no trace"; exit 1; }
# The last byte is a newline: no line is cut in half.
[ "$(tail -c 1 "$work/trace" | od -An -c | tr -d ' ')" = '\n' ] || { echo "the trace ends mid-line"; exit 1; }
grep -q 'scene load SplashScreen single' "$work/trace" || { echo "the first line is missing"; exit 1; }
echo "$lines whole lines before the signal"
