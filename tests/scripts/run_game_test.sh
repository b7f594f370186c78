#!/usr/bin/env bash
# The run script on a copy of the folder layout, with stand-ins for cmake, the sample archive
# writer and the program: a data.bar of the player's own is kept byte for byte across runs, and
# the sample the script wrote is renewed while nobody has touched it, and while a copy of the game
# runs (holds its lock) the archive is left alone whatever it is. The build keeps to TIDEWATCH_JOBS.
#   run_game_test.sh path/to/scripts/run-game.sh
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/scripts" "$work/bin" "$work/build/release/tools" "$work/build/release/game" "$work/runtime"
# The program's lock lies in the user's runtime folder; this one is the test's own, so that a game
# running on this machine does not count.
export XDG_RUNTIME_DIR="$work/runtime"
# The number of build jobs is the test's to choose, not the caller's.
unset TIDEWATCH_JOBS
lock="$XDG_RUNTIME_DIR/tidewatch.lock"
cp "$1" "$work/scripts/run-game.sh"
folder="$work/build/release/game"
# The cmake stand-in notes every call's arguments.
printf '#!/bin/sh\necho "$*" >>"%s/cmake-calls"\n' "$work" >"$work/bin/cmake"
# The writer's sample is whatever the game's current version makes of it.
printf '#!/bin/sh\ncat "%s/sample" >"$1"\n' "$work" >"$work/build/release/tools/make_sample_archive"
# The program notes the archive it started on, if there is one.
printf '#!/bin/sh\n[ ! -e "$(dirname "$0")/data.bar" ] || cp "$(dirname "$0")/data.bar" "%s/started-on"\n' "$work" \
  >"$folder/tidewatch"
chmod +x "$work/bin/cmake" "$work/build/release/tools/make_sample_archive" "$folder/tidewatch"

fail() { echo "FAIL: $*" >&2; exit 1; }

# One run with the given sample; checks the archive the game started on and what the script said.
run_with_sample() {
  local sample=$1 expected_start=$2 said=$3
  printf '%s' "$sample" >"$work/sample"
  rm -f "$work/started-on"
  PATH="$work/bin:$PATH" bash "$work/scripts/run-game.sh" >"$work/said" 2>&1 || fail "the script failed: $(cat "$work/said")"
  cmp -s "$work/started-on" "$expected_start" || fail "the game started on '$(cat "$work/started-on")'"
  grep -qF "$said" "$work/said" || fail "the script said '$(cat "$work/said")', not '$said'"
}

printf 'sample 1' >"$work/expected"
run_with_sample 'sample 1' "$work/expected" "starting the game on the sample archive build/release/game/data.bar"
# Untouched, the sample grows with the game.
printf 'sample 2' >"$work/expected"
run_with_sample 'sample 2' "$work/expected" "starting the game on the sample archive"

# The player's own archive, copied in over the sample: kept byte for byte, run after run.
head -c 4096 /dev/urandom >"$work/own.bar"
cp "$work/own.bar" "$folder/data.bar"
for version in 3 4; do
  run_with_sample "sample $version" "$work/own.bar" "which this script did not write and leaves as it is"
  cmp -s "$folder/data.bar" "$work/own.bar" || fail "the player's data.bar was changed"
done
# Even a copy of the very sample that was there before is the player's now.
printf 'sample 4' >"$folder/data.bar"
printf 'sample 4' >"$work/expected"
run_with_sample 'sample 5' "$work/expected" "which this script did not write"

# Once the player's file is gone, the sample comes back.
rm "$folder/data.bar"
printf 'sample 6' >"$work/expected"
run_with_sample 'sample 6' "$work/expected" "starting the game on the sample archive"

# A copy of the game runs: neither the sample it plays nor a missing archive is written, and the
# program is still started, to bring the running window to the front.
exec {running}<>"$lock"
flock --nonblock "$running" || fail "the test cannot take the game's lock"
cp "$folder/data.bar" "$work/expected"
cp "$folder/.data.bar.sample" "$work/expected-hash"
run_with_sample 'sample 7' "$work/expected" "a copy of the game is running; data.bar is left as it is"
cmp -s "$folder/data.bar" "$work/expected" || fail "data.bar was written under the running game"
cmp -s "$folder/.data.bar.sample" "$work/expected-hash" || fail "the sample's hash was written under the running game"
! grep -q "starting the game" "$work/said" || fail "the script said '$(cat "$work/said")'"
rm "$folder/data.bar"
PATH="$work/bin:$PATH" bash "$work/scripts/run-game.sh" >"$work/said" 2>&1 || fail "the script failed: $(cat "$work/said")"
[ ! -e "$folder/data.bar" ] || fail "a data.bar was written under the running game"
# Once that copy ends, the script goes on as before.
exec {running}>&-
printf 'sample 8' >"$work/expected"
run_with_sample 'sample 8' "$work/expected" "starting the game on the sample archive"

# The build uses one job per core unless TIDEWATCH_JOBS says how many, as the test command does.
built_with() {
  grep -q -- "^--build build/release -j $1 " "$work/cmake-calls" ||
    fail "the build was not limited to $1 jobs: $(grep -- --build "$work/cmake-calls")"
}
rm -f "$work/cmake-calls"
printf 'sample 9' >"$work/expected"
run_with_sample 'sample 9' "$work/expected" "starting the game"
built_with "$(nproc)"
rm -f "$work/cmake-calls"
TIDEWATCH_JOBS=2 run_with_sample 'sample 9' "$work/expected" "starting the game"
built_with 2
# A number that is none stops the script before it builds or starts anything, with the test command's words.
for jobs in 0 two 2x -1; do
  rm -f "$work/cmake-calls" "$work/started-on"
  status=0
  TIDEWATCH_JOBS=$jobs PATH="$work/bin:$PATH" bash "$work/scripts/run-game.sh" >"$work/said" 2>"$work/complained" || status=$?
  [ "$status" -eq 2 ] || fail "TIDEWATCH_JOBS='$jobs' ended the script with status $status"
  grep -qxF "run-game.sh: TIDEWATCH_JOBS must be a whole number of at least 1, not '$jobs'" "$work/complained" ||
    fail "TIDEWATCH_JOBS='$jobs' gave '$(cat "$work/complained")'"
  [ ! -e "$work/cmake-calls" ] && [ ! -e "$work/started-on" ] || fail "TIDEWATCH_JOBS='$jobs' still built or started the game"
done
echo "passed"
