#!/usr/bin/env bash
# Builds the game program and starts it. Its program folder is build/release/game: the resource
# archive "data.bar" belongs there, and the program writes its log "stdout.txt" beside it.
# The game's original data is not part of the source. When the folder holds no "data.bar", the
# sample archive that tools/make_sample_archive writes is put there, and on later runs it is renewed
# so that it grows with the game, but only while the file is still the very sample this script
# wrote (its hash is kept beside it): a data.bar of the player's own is never written over.
# While a copy of the game runs, the archive is left alone, and the program started only brings
# the running window to the front and ends.
# TIDEWATCH_PORTRAIT=1 shows the phone's portrait screen as it is instead of the upright picture.
# TIDEWATCH_JOBS=N limits the parallel compile jobs (default: one per core), as for run-tests.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${TIDEWATCH_JOBS:-$(nproc)}
case "$jobs" in
  '' | *[!0-9]* | 0) echo "run-game.sh: TIDEWATCH_JOBS must be a whole number of at least 1, not '$jobs'" >&2; exit 2 ;;
esac
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/release -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs" --target tidewatch make_sample_archive

folder=build/release/game
archive="$folder/data.bar"
sample_hash="$folder/.data.bar.sample"

hash_of() { sha256sum "$1" | cut -d ' ' -f 1; }

is_our_sample() {
  [ -f "$archive" ] && [ -f "$sample_hash" ] && [ "$(hash_of "$archive")" = "$(cat "$sample_hash")" ]
}

# The program's single-instance lock, at the path the program takes (platform/single_instance.cpp):
# "tidewatch.lock" in $XDG_RUNTIME_DIR when that is an absolute path, else
# "tidewatch-<user id>.lock" in /tmp. A running copy holds an exclusive flock on it. The file is only
# read here, never created; a link in its place is one the program itself refuses to follow.
game_is_running() {
  local lock
  if [[ "${XDG_RUNTIME_DIR:-}" == /* ]]; then
    lock="$XDG_RUNTIME_DIR/tidewatch.lock"
  else
    lock="/tmp/tidewatch-$(id -u).lock"
  fi
  [ -f "$lock" ] && [ ! -L "$lock" ] || return 1
  # Only a lock held by another tells; a file that cannot be opened tells nothing, as for the program.
  local status=0
  flock --nonblock --shared --conflict-exit-code 75 "$lock" true 2>/dev/null || status=$?
  [ "$status" -eq 75 ]
}

if game_is_running; then
  echo "run-game.sh: a copy of the game is running; data.bar is left as it is" \
       "(close the game's window first to start it afresh)"
elif [ ! -e "$archive" ] && [ ! -L "$archive" ] || is_our_sample; then
  build/release/tools/make_sample_archive "$archive.new"
  mv -f "$archive.new" "$archive"
  hash_of "$archive" >"$sample_hash"
  echo "run-game.sh: starting the game on the sample archive $archive"
else
  # Whatever is there now is not ours to renew, also after it is replaced by a copy of the sample.
  rm -f "$sample_hash"
  echo "run-game.sh: starting the game on $archive, which this script did not write and leaves as it is" \
       "(delete it to start on the sample archive)"
fi
exec "$folder/tidewatch"
