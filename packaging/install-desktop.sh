#!/bin/sh
# Installs the desktop entry for the current user, so that the app shows in the menu and opening a
# wagonwise: link (for example wagonwise://open?words:Apple) starts it on that wagon.
#
#   sh packaging/install-desktop.sh [PATH-TO-wagonwise]      (default: build/dev/wagonwise)
#   sh packaging/install-desktop.sh --uninstall
#
# It writes ~/.local/share/applications/wagonwise.desktop (with the program's full path), the icon
# under ~/.local/share/icons, and makes the entry the handler of the wagonwise: scheme with
# xdg-mime when that is installed (package xdg-utils). Nothing outside the user's home is touched.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
data=${XDG_DATA_HOME:-$HOME/.local/share}
apps=$data/applications
icons=$data/icons/hicolor/scalable/apps

if [ "${1:-}" = "--uninstall" ]; then
    rm -f "$apps/wagonwise.desktop" "$icons/wagonwise.svg"
    echo "removed the Wagonwise desktop entry"
    exit 0
fi

program=${1:-$root/build/dev/wagonwise}
if [ ! -x "$program" ]; then
    echo "no program at $program: build it first, or give its path" >&2
    exit 1
fi
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")

mkdir -p "$apps" "$icons"
# The desktop passes the link as the one argument (%u); the app reads it as a deep link.
sed "s|^Exec=wagonwise %u$|Exec=\"$program\" %u|" "$here/wagonwise.desktop" > "$apps/wagonwise.desktop"
cp "$root/content/pictures/ui/train_engine.svg" "$icons/wagonwise.svg"
if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database "$apps" || true
fi
if command -v xdg-mime >/dev/null 2>&1; then
    xdg-mime default wagonwise.desktop x-scheme-handler/wagonwise
else
    echo "xdg-mime not found (apt install xdg-utils): the entry is installed, but links may not open it yet"
fi
echo "installed $apps/wagonwise.desktop for $program"
