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

# The scheme association xdg-mime wrote (mimeapps.list in the user's config or applications folder).
forget_association() {
    for list in "${XDG_CONFIG_HOME:-$HOME/.config}/mimeapps.list" "$apps/mimeapps.list"; do
        [ -f "$list" ] || continue
        sed -i -e '/^x-scheme-handler\/wagonwise=/d' "$list"
    done
}

if [ "${1:-}" = "--uninstall" ]; then
    rm -f "$apps/wagonwise.desktop" "$icons/wagonwise.svg"
    forget_association
    if command -v update-desktop-database >/dev/null 2>&1; then
        update-desktop-database "$apps" || true
    fi
    echo "removed the Wagonwise desktop entry"
    exit 0
fi

program=${1:-$root/build/dev/wagonwise}
if [ ! -x "$program" ]; then
    echo "no program at $program: build it first, or give its path" >&2
    exit 1
fi
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
case "$program" in
    *'
'*)
        echo "the program's path has a line break; a desktop entry cannot name it" >&2
        exit 1
        ;;
esac

# The program's path as the Exec line takes it. A path of plain characters is written as it is,
# which every launcher understands (the simple one xdg-open falls back to outside GNOME or XFCE
# cannot start a quoted one); any other path is quoted, with the characters the desktop entry
# format reserves escaped: inside the quotes \ " ` $ take a backslash, every backslash of the
# result is doubled for the string value, and % is written %%.
case "$program" in
    *[!A-Za-z0-9/._+-]*)
        quoted=$(printf '%s' "$program" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')
        exec_line="Exec=\"$quoted\" %u"
        ;;
    *)
        exec_line="Exec=$program %u"
        ;;
esac

mkdir -p "$apps" "$icons"
# The desktop passes the link as the one argument (%u); the app reads it as a deep link. The line
# is written as it is, never through a pattern (a path with & or | would change it).
entry="$apps/wagonwise.desktop"
tmp_entry="$apps/.wagonwise-$$.desktop"
trap 'rm -f "$tmp_entry"' EXIT
while IFS= read -r line || [ -n "$line" ]; do
    if [ "$line" = "Exec=wagonwise %u" ]; then
        printf '%s\n' "$exec_line"
    else
        printf '%s\n' "$line"
    fi
done < "$here/wagonwise.desktop" > "$tmp_entry"
if command -v desktop-file-validate >/dev/null 2>&1; then
    if ! problems=$(desktop-file-validate "$tmp_entry" 2>&1 | grep -v ': hint: '); then
        problems=""
    fi
    if [ -n "$problems" ]; then
        echo "the desktop entry for $program is not valid; nothing installed:" >&2
        echo "$problems" >&2
        exit 1
    fi
fi
mv "$tmp_entry" "$entry"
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
