#!/usr/bin/env bash
# Builds the game program and starts it. Its program folder is build/release/game: the resource
# archive "data.bar" belongs there, and the program writes its log "stdout.txt" beside it.
# TIDEWATCH_PORTRAIT=1 shows the phone's portrait screen as it is instead of the upright picture.
set -euo pipefail
cd "$(dirname "$0")/.."

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/release -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target tidewatch
exec build/release/game/tidewatch
