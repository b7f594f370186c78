#!/usr/bin/env bash
# Builds and tests the three configurations: the normal build, the AddressSanitizer +
# UndefinedBehaviorSanitizer build, and the collection-stress run (every allocation collects,
# every buffer-heap allocation also moves blocks) on the sanitizer build. Then a short run of
# each fuzz target where clang is present.
# TIDEWATCH_JOBS=N limits the parallel compile and test jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${TIDEWATCH_JOBS:-$(nproc)}
case "$jobs" in
  '' | *[!0-9]* | 0) echo "run-tests.sh: TIDEWATCH_JOBS must be a whole number of at least 1, not '$jobs'" >&2; exit 2 ;;
esac
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

echo "== normal build"
configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/release --output-on-failure -j "$jobs"

echo "== sanitizer build"
configure_and_build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTIDEWATCH_SANITIZE=ON -DTIDEWATCH_BENCHMARKS=OFF
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

echo "== collection-stress run"
TIDEWATCH_GC_STRESS=1 ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

if command -v clang++ >/dev/null && [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzz targets"
  configure_and_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTIDEWATCH_FUZZ=ON -DTIDEWATCH_BENCHMARKS=OFF -DTIDEWATCH_TESTS=OFF
  # Twenty seconds each from the seed corpus. What the run finds (new inputs, and the crash, leak,
  # timeout or out-of-memory input of a failure) goes under build/fuzz/findings/, which is dropped
  # when every target passed and kept for a look when one failed.
  found=build/fuzz/findings
  rm -rf "$found"
  mkdir -p "$found"
  for target in build/fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    echo "-- $name"
    mkdir "$found/$name"
    dictionary=()
    [ -f "fuzz/$name.dict" ] && dictionary=(-dict="fuzz/$name.dict")
    "$target" "${dictionary[@]}" -max_total_time=20 -seed=1 -rss_limit_mb=2048 -artifact_prefix="$found/" \
      "$found/$name" "build/fuzz/fuzz/seeds/$name" >/dev/null 2>"$target.log" ||
      { tail -n 40 "$target.log"; echo "run-tests.sh: $name failed; its input is in $found/" >&2; exit 1; }
  done
  rm -rf "$found"
fi
echo "all configurations passed"
