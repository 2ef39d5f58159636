#!/usr/bin/env bash
# Checks that the content the generators write is up to date: every generator's --check, so that a
# content file edited by hand, or a generator changed without running it, fails the suite.
# Usage: generators.sh [ROOT]   exits 1 and names the generators whose output is out of date.
# The letter tools read the letter shapes with Debian's python3-fonttools and
# python3-booleanoperations (scripts/setup.sh installs them), so Debian's python3 runs them.
set -uo pipefail
root="${1:-.}"
cd "$root" || exit 2
py=/usr/bin/python3
[ -x "$py" ] || py=python3
failed=()
for tool in alphabet games gate home lessons letters number_clips numbers records; do
  if ! out=$("$py" "tools/$tool/generate.py" --check 2>&1); then
    echo "$out" | tail -20
    failed+=("$tool")
  fi
done
if ! out=$("$py" tools/voices/make_manifest.py --check 2>&1); then
  echo "$out" | tail -20
  failed+=("voices manifest")
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "generators: out of date or failing: ${failed[*]}"
  exit 1
fi
echo "generators: every generated file is up to date"
