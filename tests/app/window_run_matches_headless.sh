#!/bin/sh
# A script run with --window is the run --headless makes: the same trace line for line and the
# same screenshots byte for byte, at a landscape and an upright screen; the window's size must be
# the screen's. Skipped where no display can be opened.
# usage: window_run_matches_headless.sh WAGONWISE CONTENT
app="$1" content="$2"
work="$(mktemp -d)" || exit 1
trap 'rm -rf "$work"' EXIT
# What the display's libraries keep until the process ends is theirs (as in tests/support).
printf 'leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libwayland\nleak:libfontconfig.so\nleak:libSDL2-2.0.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp"
cat >"$work/run.wws" <<'SCRIPT'
wait 0.5
tap SplashSkip
until object Category_words timeout 10
until input-open timeout 5
screenshot home.png
tap Category_words
until input-open timeout 5
tap text=Apple
until scene-active PlayScreen timeout 3
until input-open timeout 3
screenshot lesson.png
SCRIPT
for size in 960x540 540x960; do
  for mode in headless window; do
    mkdir -p "$work/$size-$mode"
    (cd "$work/$size-$mode" && "$app" --$mode --script "$work/run.wws" --content "$content" \
      --screen "$size" >trace.txt 2>err.txt)
    rc=$?
    if [ $mode = window ] && [ $rc -eq 2 ] && grep -q "no display" "$work/$size-$mode/err.txt"; then
      echo "no display: skipped"; exit 77
    fi
    [ $rc -eq 0 ] || { echo "$size $mode: exit $rc"; cat "$work/$size-$mode/err.txt"; exit 1; }
  done
  for f in trace.txt home.png lesson.png; do
    cmp -s "$work/$size-headless/$f" "$work/$size-window/$f" ||
      { echo "$size: the window run's $f differs"; diff "$work/$size-headless/trace.txt" "$work/$size-window/trace.txt" | head; exit 1; }
  done
done
echo "the window runs match the headless runs"
