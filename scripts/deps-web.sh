#!/usr/bin/env bash
# Installs what the web build needs, only what is missing: clang 19 with the wasm32-wasi libc++
# and wasi-libc (Debian), Node.js, rsvg-convert (the app icons); with --browser also Chromium and
# the test driver (playwright-core from npm, pinned by browser/package-lock.json; it never
# downloads a browser).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build nlohmann-json3-dev clang-19 lld-19 libc++-19-dev-wasm32 libc++abi-19-dev-wasm32
          libclang-rt-19-dev-wasm32 wasi-libc librsvg2-bin)
command -v node >/dev/null || packages+=(nodejs)
browser=0
[ "${1:-}" = "--browser" ] && browser=1
if [ $browser -eq 1 ]; then
  command -v npm >/dev/null || packages+=(npm)
  command -v chromium >/dev/null || command -v chromium-browser >/dev/null || packages+=(chromium)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The driver at the version the lock pins (a stale or half-installed one is replaced).
pinned=$(node -e 'console.log(require("./browser/package-lock.json").packages["node_modules/playwright-core"].version)')
installed=$(node -e 'try { console.log(require("./browser/node_modules/playwright-core/package.json").version) } catch { console.log("") }')
if [ $browser -eq 1 ] && [ "$installed" != "$pinned" ]; then
  (cd browser && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
