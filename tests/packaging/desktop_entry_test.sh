#!/bin/sh
# The desktop entry installs for a user into a fresh data folder: it names the program by its full
# path, passes the opened link as the one argument and handles the wagonwise: scheme; uninstalling
# removes it again.   Usage: desktop_entry_test.sh PATH-TO-wagonwise
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/share" HOME="$tmp"
sh "$root/packaging/install-desktop.sh" "$1" >/dev/null
entry="$XDG_DATA_HOME/applications/wagonwise.desktop"
program=$(sed -n 's/^Exec="\(.*\)" %u$/\1/p' "$entry")
[ -n "$program" ] || { echo "no Exec line with the program's path and %u"; exit 1; }
[ -x "$program" ] || { echo "Exec names $program, which is not a program"; exit 1; }
grep -qx 'MimeType=x-scheme-handler/wagonwise;' "$entry" || { echo "no scheme handler"; exit 1; }
grep -qx 'Type=Application' "$entry" || { echo "not an application entry"; exit 1; }
# The argument the desktop passes is taken as the launch link (the app lists it in its help).
"$program" --help | grep -q "URL" || { echo "the program does not take a link argument"; exit 1; }
sh "$root/packaging/install-desktop.sh" --uninstall >/dev/null
[ ! -e "$entry" ] || { echo "uninstall left the entry"; exit 1; }
echo "desktop entry: ok"
