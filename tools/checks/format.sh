#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says.
# Usage: format.sh [ROOT]   exits 1 and names every file that clang-format would change (77: no
# clang-format to check with).
set -uo pipefail
root="${1:-.}"
cd "$root" || exit 2
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is not installed; nothing checked"
  exit 77
fi
# Tracked files and new ones git does not ignore.
list() {
  git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' 2>/dev/null ||
    find engine shell services home lessons games app tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0
}
bad=$(list | xargs -0 -r -n 16 -P 4 sh -c '
  for f in "$@"; do
    [ -f "$f" ] || continue
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"
  done' sh)
if [ -n "$bad" ]; then
  echo "$bad" | sed 's/^/format: not formatted (clang-format -i): /'
  echo "format: $(echo "$bad" | wc -l) file(s) need clang-format"
  exit 1
fi
echo "format: every C++ file is formatted"
