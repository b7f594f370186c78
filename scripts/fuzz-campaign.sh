#!/usr/bin/env bash
# A long fuzzing campaign: builds the fuzz targets (clang, as the test command does) and runs every
# target for the given number of inputs (default 1,000,000) from its seed corpus and its dictionary,
# one target at a time on one core each, or several at once with a second argument. A third argument
# limits each target's run to that many seconds (it ends at whichever limit comes first).
#
#   bash scripts/fuzz-campaign.sh [runs per target] [targets at once] [seconds per target]
#
# TIDEWATCH_JOBS=N limits the build to N parallel compile jobs (default: one per core), as in the
# test command.
#
# What each target finds that is new is kept in build/fuzz/corpus/<target>/, so that the next
# campaign goes on from there; inputs that crash, leak, time out or run out of memory go to
# build/fuzz/artifacts/, and each target's libFuzzer output to build/fuzz/logs/<target>.log. The last
# line per target gives its runs and inputs per second; the script ends with a failure status when
# any target found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-1000000}
parallel=${2:-1}
seconds=${3:-0}
jobs=${TIDEWATCH_JOBS:-$(nproc)}
case "$jobs" in
  '' | *[!0-9]* | 0) echo "fuzz-campaign.sh: TIDEWATCH_JOBS must be a whole number of at least 1, not '$jobs'" >&2; exit 2 ;;
esac
for argument in "runs per target:$runs" "targets at once:$parallel" "seconds per target:$seconds"; do
  case "${argument#*:}" in
    '' | *[!0-9]*) echo "fuzz-campaign.sh: the ${argument%%:*} argument must be a whole number, not '${argument#*:}'" >&2; exit 2 ;;
  esac
done
if [ "$parallel" -eq 0 ]; then
  echo "fuzz-campaign.sh: the targets at once must be at least 1" >&2
  exit 2
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

cmake -S . -B build/fuzz -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DTIDEWATCH_FUZZ=ON -DTIDEWATCH_BENCHMARKS=OFF -DTIDEWATCH_TESTS=OFF >/dev/null
cmake --build build/fuzz -j "$jobs"
mkdir -p build/fuzz/corpus build/fuzz/artifacts build/fuzz/logs

campaign() {
  local target=$1 name
  name=$(basename "$target")
  mkdir -p "build/fuzz/corpus/$name"
  local dictionary=()
  [ -f "fuzz/$name.dict" ] && dictionary=(-dict="fuzz/$name.dict")
  # No time limit unless one was given (libFuzzer reads 0 as none).
  if "$target" "${dictionary[@]}" -runs="$runs" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/artifacts/$name-" "build/fuzz/corpus/$name" "build/fuzz/fuzz/seeds/$name" \
      >/dev/null 2>"build/fuzz/logs/$name.log"; then
    echo "$name: $(grep -E '^#[0-9]+' "build/fuzz/logs/$name.log" | tail -n 1)"
  else
    echo "$name: FAILED, see build/fuzz/logs/$name.log"
    return 1
  fi
}
export -f campaign
export runs seconds

targets=()
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] && targets+=("$target")
done
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'campaign "$1"' _ {}
