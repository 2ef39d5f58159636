#!/bin/sh
# A data folder the user cannot write (one made by a run as another user, after a single sudo) is
# never a silent loss of settings: the run is told on the screen (the trace's notice) and on
# standard error. Run as a user who cannot write the folder: as root, the unprivileged "nobody";
# otherwise the folder is made read-only for the user running the test.
# usage: unusable_data_folder_is_told.sh WAGONWISE CONTENT
app="$1" content="$2"
work="$(mktemp -d)" || exit 1
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
mkdir "$work/data"
chmod 755 "$work" "$work/data"
if [ "$(id -u)" -eq 0 ]; then
  command -v runuser >/dev/null 2>&1 && id nobody >/dev/null 2>&1 || { echo "no runuser or nobody: skipped"; exit 77; }
  as="runuser -u nobody --"
  # The checkout may be where nobody can reach it (under /root): then there is nothing to run.
  $as "$app" --version >/dev/null 2>&1 && $as test -r "$content/scenes/SplashScreen.json" || {
    echo "nobody cannot run the program here: skipped"; exit 77; }
else
  chmod 555 "$work/data"
  as=""
fi
printf 'frames 1\n' | $as "$app" --headless --script - --data-dir "$work/data" --content "$content" \
  >"$work/trace" 2>"$work/errors"
status=$?
[ "$status" -eq 0 ] || { echo "the run failed ($status):"; cat "$work/errors"; exit 1; }
grep -q '^0.000 notice "Wagonwise cannot save its settings: cannot write in the data folder' "$work/trace" || {
  echo "no notice for the user:"; grep -i "settings" "$work/trace"; exit 1; }
grep -q "keeps no change to its settings" "$work/errors" || { echo "nothing on standard error"; cat "$work/errors"; exit 1; }
echo "an unusable data folder is told"
