#!/usr/bin/env bash
# The browser test of the web build (browser/test.mjs), run by ./test where it can run: it
# needs Chromium on PATH and the wasm toolchain (scripts/deps-web.sh --browser installs both).
# Skips with a plain message otherwise; TINSEL_WEB_TEST=0 skips it on purpose.
set -euo pipefail
cd "$(dirname "$0")/.."
skip() { echo "web test skipped: $1"; exit 0; }
[ "${TINSEL_WEB_TEST:-1}" = "0" ] && skip "TINSEL_WEB_TEST=0"
command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
  skip "no chromium on PATH (scripts/deps-web.sh --browser installs it)"
command -v clang++-19 >/dev/null && [ -f /usr/lib/wasm32-wasi/libc++.a ] ||
  skip "no clang-19 wasm32-wasi toolchain (scripts/deps-web.sh installs it)"
command -v node >/dev/null || skip "no node"
scripts/deps-web.sh --browser
start=$(date +%s)
scripts/build-web.sh
echo "web build: $(( $(date +%s) - start )) s"
# The flag: Node 18 (Debian 12's) still wants it for WASI; later ones accept it.
node --experimental-wasi-unstable-preview1 --no-warnings browser/scenes_test.mjs build-web
node browser/test.mjs build-web
