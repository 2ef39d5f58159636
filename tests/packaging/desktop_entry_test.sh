#!/bin/sh
# The desktop entry installs for a user into a fresh data folder: it names the program by its full
# path (plain where the path allows, so that every launcher can start it; quoted and escaped where
# it has spaces or the characters the entry format reserves), passes the opened link as the one
# argument, handles the wagonwise: scheme and is valid where the validator is installed;
# uninstalling removes the entry and the scheme association again.
# Usage: desktop_entry_test.sh PATH-TO-wagonwise
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/share" HOME="$tmp" XDG_CONFIG_HOME="$tmp/config"
entry="$XDG_DATA_HOME/applications/wagonwise.desktop"

# The program's path back from the Exec line: undo the string escape, then the quoting.
exec_path() {
    line=$(sed -n 's/^Exec=\(.*\) %u$/\1/p' "$entry")
    case "$line" in
        \"*\")
            printf '%s' "$line" | sed -e 's/^"//' -e 's/"$//' -e 's/%%/%/g' -e 's/\\\\/\\/g' \
                -e 's/\\\([\\"`$]\)/\1/g'
            ;;
        *) printf '%s' "$line" ;;
    esac
}

for dir in "$tmp/bin" "$tmp/my \"kids\" & 100% \$games \\ here"; do
    mkdir -p "$dir"
    cp "$1" "$dir/wagonwise"
    sh "$root/packaging/install-desktop.sh" "$dir/wagonwise" >/dev/null
    program=$(exec_path)
    [ "$program" = "$dir/wagonwise" ] || { echo "Exec names [$program], not [$dir/wagonwise]"; cat "$entry"; exit 1; }
    [ -x "$program" ] || { echo "Exec names $program, which is not a program"; exit 1; }
    if command -v desktop-file-validate >/dev/null 2>&1; then
        if desktop-file-validate "$entry" 2>&1 | grep -v ': hint: ' | grep -q .; then
            echo "the entry does not validate:"; desktop-file-validate "$entry"; exit 1
        fi
    fi
    grep -qx 'MimeType=x-scheme-handler/wagonwise;' "$entry" || { echo "no scheme handler"; exit 1; }
    grep -qx 'Type=Application' "$entry" || { echo "not an application entry"; exit 1; }
done
# A plain path is written without quotes: the generic launcher splits the line at spaces only.
sh "$root/packaging/install-desktop.sh" "$tmp/bin/wagonwise" >/dev/null
grep -qx "Exec=$tmp/bin/wagonwise %u" "$entry" || { echo "a plain path is quoted:"; grep Exec "$entry"; exit 1; }
# The argument the desktop passes is taken as the launch link (the app lists it in its help).
"$tmp/bin/wagonwise" --help | grep -q "URL" || { echo "the program does not take a link argument"; exit 1; }
# The scheme association, as xdg-mime writes it, goes with the entry.
mkdir -p "$XDG_CONFIG_HOME"
printf '[Default Applications]\nx-scheme-handler/wagonwise=wagonwise.desktop\ntext/plain=other.desktop\n' \
    >"$XDG_CONFIG_HOME/mimeapps.list"
sh "$root/packaging/install-desktop.sh" --uninstall >/dev/null
[ ! -e "$entry" ] || { echo "uninstall left the entry"; exit 1; }
! grep -q wagonwise "$XDG_CONFIG_HOME/mimeapps.list" || { echo "uninstall left the scheme association"; exit 1; }
grep -q 'text/plain=other.desktop' "$XDG_CONFIG_HOME/mimeapps.list" || { echo "uninstall removed another association"; exit 1; }
echo "desktop entry: ok"
