#!/usr/bin/env bash
# Configures (once) and builds the web version into build-web/: tinsel.wasm, then the static
# site in build-web/site (page, script, module, content bundle).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/build.ninja ] || cmake --preset web
cmake --build --preset web -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
node browser/bundle.mjs build-web
