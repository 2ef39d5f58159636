#!/bin/sh
# A headless run without --data-dir that is stopped (SIGTERM, Ctrl-C) removes its temporary data
# folder before it ends, and still ends by that signal.
# usage: stopped_run_leaves_no_folder.sh WAGONWISE CONTENT
app="$1" content="$2"
work="$(mktemp -d)" || exit 1
trap 'rm -rf "$work"' EXIT
printf 'wait 3600\n' >"$work/long.wws"
for sig in TERM INT; do
  TMPDIR="$work" "$app" --headless --script "$work/long.wws" --content "$content" \
    >"$work/trace" 2>"$work/errors" &
  pid=$!
  # The folder exists once the run has started.
  n=0
  until ls -d "$work"/wagonwise-runs/run-* >/dev/null 2>&1; do
    n=$((n + 1)); [ $n -lt 100 ] || { echo "the run made no folder"; exit 1; }
    sleep 0.1
  done
  kill -s "$sig" "$pid"
  wait "$pid"
  status=$?
  case "$sig" in TERM) want=143 ;; INT) want=130 ;; esac
  [ "$status" -eq "$want" ] || { echo "SIG$sig: exit status $status, not $want"; cat "$work/errors"; exit 1; }
  if ls -d "$work"/wagonwise-runs/run-* >/dev/null 2>&1; then
    echo "SIG$sig: the temporary folder was left behind"; exit 1
  fi
  grep -q "stopped by signal" "$work/errors" || { echo "SIG$sig: no reason given"; exit 1; }
done
echo "stopped runs left no folder"
