#!/usr/bin/env bash
# Configures (once) and builds into ./build: everything, or only the targets given
# (`scripts/build.sh tinsel` builds just the game).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || cmake --preset default
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build --preset default -j "$(nproc)" "${targets[@]}"
