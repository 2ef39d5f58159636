#!/usr/bin/env bash
# Builds the fuzz harnesses (fuzz/) with clang, libFuzzer and the address and undefined-behaviour
# sanitizers in their own build folder, and runs each one RUNS times from its seed corpus
# (fuzz/corpus/NAME/, which also keeps every input that once crashed, so each run replays them).
#
#   bash scripts/fuzz.sh [RUNS] [NAME...]     (RUNS default 10000; all harnesses by default)
#
# Prints one line per harness, "NAME: RUNS runs, no crash" (with libFuzzer's execs per second and
# coverage), or the crash and the file that reproduces it, and exits non-zero on any crash.
# FUZZ_JOBS (default 4) harnesses run at a time; FUZZ_BUILD sets the build folder (build/fuzz).
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-10000}"
shift || true
build="${FUZZ_BUILD:-$root/build/fuzz}"
jobs="${FUZZ_JOBS:-4}"

packages=(clang libclang-rt-14-dev cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  nlohmann-json3-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

mkdir -p "$build"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 2; }
cmake --build "$build" -j"$jobs" >"$build/build.log" 2>&1 || { tail -50 "$build/build.log"; exit 2; }

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for d in "$root"/fuzz/corpus/*/; do names+=("$(basename "$d")"); done
fi

run_one() {
  local name="$1" work="$build/work/$1" log="$build/logs/$1.log"
  mkdir -p "$work" "$build/logs" "$build/crashes"
  # New inputs go to the work corpus; the seeds in the tree stay as they are.
  "$build/fuzz_$name" -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$name-" "$work" "$root/fuzz/corpus/$name" >"$log" 2>&1
  local code=$?
  local cov speed
  cov="$(grep -oE 'cov: [0-9]+' "$log" | tail -1)"
  speed="$(grep -oE 'stat::average_exec_per_sec: *[0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$')"
  # libFuzzer rounds its rate down to whole seconds: a run under one second reads 0.
  [ "${speed:-0}" = "0" ] && speed="all in under a second, so no"
  local stats="${cov:-cov: ?}, ${speed} exec/s"
  if [ $code -eq 0 ]; then
    echo "$name: $runs runs, no crash ($stats)"
  else
    local input
    input="$(grep -oE 'Test unit written to [^ ]+' "$log" | tail -1 | sed 's/Test unit written to //')"
    echo "$name: CRASH: $(grep -m1 -E 'ERROR: |runtime error|deadly signal|timeout' "$log" | head -c 300)"
    echo "$name: reproduce with $build/fuzz_$name ${input:-(see $log)}"
    return 1
  fi
}
export -f run_one
export build root runs

failed=0
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} || failed=1
exit $failed
