#!/bin/sh
# A headless run whose trace cannot be written (standard output on a full disk) fails and says so,
# instead of ending with 0 and no trace.
# usage: trace_write_failure_fails_the_run.sh WAGONWISE CONTENT
app="$1" content="$2"
[ -w /dev/full ] || { echo "no /dev/full here: skipped"; exit 77; }
work="$(mktemp -d)" || exit 1
trap 'rm -rf "$work"' EXIT
printf 'frames 2\n' >"$work/short.wws"
"$app" --headless --script "$work/short.wws" --content "$content" >/dev/full 2>"$work/errors"
status=$?
[ "$status" -ne 0 ] || { echo "the run ended with 0 though its trace was lost"; exit 1; }
grep -q "the trace could not be written" "$work/errors" || { echo "no reason given:"; cat "$work/errors"; exit 1; }
# The same run with somewhere to write still passes.
"$app" --headless --script "$work/short.wws" --content "$content" >"$work/trace" 2>&1 || { echo "the plain run failed"; exit 1; }
echo "a lost trace fails the run"
