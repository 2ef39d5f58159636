#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says.
# Usage: format.sh [ROOT]   exits 1 and names every file that clang-format would change.
set -uo pipefail
root="${1:-.}"
cd "$root" || exit 2
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is not installed"
  exit 2
fi
bad=0
while IFS= read -r -d '' f; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "format: $f is not formatted (clang-format -i $f)"
    bad=$((bad + 1))
  fi
done < <(git ls-files -z -- '*.cpp' '*.h' 2>/dev/null || find engine shell services home lessons games app tests bench -name '*.cpp' -print0 -o -name '*.h' -print0)
if [ "$bad" -gt 0 ]; then
  echo "format: $bad file(s) need clang-format"
  exit 1
fi
echo "format: every C++ file is formatted"
