#!/usr/bin/env bash
# Configures (once) and builds the web version into build-web/: tinsel.wasm, then the static
# site in build-web/site (page, scripts, module, content bundle, manifest, icons, service
# worker); the bundler refuses content that the content check rejects.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/build.ninja ] || cmake --preset web
cmake --build --preset web -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# The flag: Node 18 (Debian 12's) still wants it for WASI (the bundler runs the module's check).
node --experimental-wasi-unstable-preview1 --no-warnings browser/bundle.mjs build-web
