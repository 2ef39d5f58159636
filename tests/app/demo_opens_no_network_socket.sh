#!/bin/sh
# The demo, headless, under strace: the app must not open any socket but local (AF_UNIX) ones.
# A child's app talks to nobody. Skipped (exit 77) where strace is not installed.
# usage: demo_opens_no_network_socket.sh WAGONWISE CONTENT
app="$1" content="$2"
command -v strace >/dev/null 2>&1 || { echo "strace is not installed: skipped"; exit 77; }
work="$(mktemp -d)" || exit 1
trap 'rm -rf "$work"' EXIT
# Screenshots of the demo land in its working folder. The leak checker of a sanitized build cannot
# run under ptrace; leaks are the other tests' business.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS
(cd "$work" && strace -f -qq -e trace=socket,connect -o "$work/calls" \
  "$app" --headless --script "$content/demo.wws" --content "$content" >"$work/trace") || {
  echo "the demo failed"; exit 1; }
[ -s "$work/trace" ] || { echo "the demo printed no trace"; exit 1; }
bad="$(grep -E 'socket\(|connect\(' "$work/calls" | grep -vE 'AF_(UNIX|LOCAL)')"
if [ -n "$bad" ]; then
  echo "the demo opened sockets that are not local:"
  echo "$bad"
  exit 1
fi
echo "no socket but local ones ($(grep -c 'socket(' "$work/calls") local)"
