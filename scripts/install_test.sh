#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that everything landed and that the
# installed game finds its own content from anywhere: scripts/install_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/tinsel share/tinsel/content/scenes/table.json share/applications/tinsel.desktop \
         share/icons/hicolor/scalable/apps/tinsel.svg share/man/man6/tinsel.6 share/doc/tinsel/LICENSE; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
cd "$prefix"  # no ./content here: the binary must find share/tinsel/content itself
"$prefix/bin/tinsel" --version
out="$(printf 'load Nowhere\n' | "$prefix/bin/tinsel" play - 2>&1 || true)"
echo "$out" | grep -q "no scene file $prefix/share/tinsel/content/scenes/Nowhere.json" ||
  { echo "the installed game did not use its installed content:"; echo "$out"; exit 1; }
echo "installed and ran from $prefix"
