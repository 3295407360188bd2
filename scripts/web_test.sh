#!/usr/bin/env bash
# The browser test of the web build, run by every full ./test: installs what is missing (clang 19
# with the wasm32-wasi libraries, Node.js, Chromium from Debian, the pinned playwright-core from
# npm: scripts/deps-web.sh --browser), builds the web version, plays every scene file under
# Node's WASI (browser/scenes_test.mjs), checks that the bundler refuses broken content
# (browser/bundle_test.mjs), then drives the site in headless Chromium (browser/test.mjs). Any
# failure fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps-web.sh --browser
start=$(date +%s)
scripts/build-web.sh
echo "web build: $(( $(date +%s) - start )) s"
# The flag: Node 18 (Debian 12's) still wants it for WASI; later ones accept it.
node --experimental-wasi-unstable-preview1 --no-warnings browser/scenes_test.mjs build-web
node --experimental-wasi-unstable-preview1 --no-warnings browser/bundle_test.mjs build-web
node browser/test.mjs build-web
