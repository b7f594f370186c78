#!/usr/bin/env bash
# Builds the game program and starts it. Its program folder is build/release/game: the resource
# archive "data.bar" belongs there, and the program writes its log "stdout.txt" beside it.
# The game's original data is not part of the source. When the folder holds no "data.bar", the
# sample archive that tools/make_sample_archive writes is put there, and on later runs it is renewed
# so that it grows with the game, but only while the file is still the very sample this script
# wrote (its hash is kept beside it): a data.bar of the player's own is never written over.
# TIDEWATCH_PORTRAIT=1 shows the phone's portrait screen as it is instead of the upright picture.
set -euo pipefail
cd "$(dirname "$0")/.."

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/release -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target tidewatch make_sample_archive

folder=build/release/game
archive="$folder/data.bar"
sample_hash="$folder/.data.bar.sample"

hash_of() { sha256sum "$1" | cut -d ' ' -f 1; }

is_our_sample() {
  [ -f "$archive" ] && [ -f "$sample_hash" ] && [ "$(hash_of "$archive")" = "$(cat "$sample_hash")" ]
}

if [ ! -e "$archive" ] && [ ! -L "$archive" ] || is_our_sample; then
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
