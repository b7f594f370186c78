#!/usr/bin/env bash
# Builds the game program and starts it. Its program folder is build/release/game: the resource
# archive "data.bar" belongs there, and the program writes its log "stdout.txt" beside it.
# The game's original data is not part of the source: when the folder holds no "data.bar" of its
# own, the sample archive that tools/make_sample_archive writes is put there (and renewed on every
# run, so that it grows with the game).
# TIDEWATCH_PORTRAIT=1 shows the phone's portrait screen as it is instead of the upright picture.
set -euo pipefail
cd "$(dirname "$0")/.."

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/release -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target tidewatch make_sample_archive

folder=build/release/game
sample_mark="$folder/.data.bar.sample"
if [ ! -e "$folder/data.bar" ] || [ -e "$sample_mark" ]; then
  build/release/tools/make_sample_archive "$folder/data.bar"
  touch "$sample_mark"
fi
exec "$folder/tidewatch"
