#!/usr/bin/env bash
# Sets everything up, builds Wagonwise with address and undefined-behaviour sanitizers and runs the
# whole test suite: unit tests and the end-to-end scripts against the real content. Then it builds
# the browser version and runs its tests in Debian's chromium (scripts/web.sh test), the in-page
# traces checked against this build's native runner.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DWAGON_SANITIZE=ON >/dev/null
cmake --build build/test -j"$jobs"
cd build/test
# The window tests need a display: a virtual one where there is no real one.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a ctest --output-on-failure -j"$jobs"
else
  ctest --output-on-failure -j"$jobs"
fi
cd ../..
WAGON_JOBS=$jobs WAGON_NATIVE="$PWD/build/test/wagonwise" bash scripts/web.sh test
