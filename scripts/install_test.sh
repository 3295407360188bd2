#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that everything landed and that the
# installed game finds its own content from anywhere: scripts/install_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/tinsel share/tinsel/content/scenes/table.json share/applications/tinsel.desktop \
         share/applications/tinsel-kitchens.desktop share/icons/hicolor/scalable/apps/tinsel.svg \
         share/icons/hicolor/scalable/apps/tinsel-kitchens.svg share/man/man6/tinsel.6 share/doc/tinsel/LICENSE \
         share/metainfo/io.github.tinsel_game.Tinsel.metainfo.xml share/tinsel/content/lang/en.json; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# Developers' files stay in the source tree.
extra="$(find "$prefix/share/tinsel" -name MANIFEST.md -o -name monkey.json)"
[ -z "$extra" ] || { echo "development files installed:"; echo "$extra"; exit 1; }
# Every installed name is one word to a shell or a packager.
spaced="$(find "$prefix" -name '* *')"
[ -z "$spaced" ] || { echo "installed names with spaces:"; echo "$spaced"; exit 1; }
# Software centres read the metainfo; desktops read the entries.
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.tinsel_game.Tinsel.metainfo.xml" > /dev/null ||
  { appstreamcli validate --no-net "$prefix/share/metainfo/io.github.tinsel_game.Tinsel.metainfo.xml"; exit 1; }
# Each desktop entry's command runs: its arguments, given to the installed binary, start the app
# where the entry says (headless here: the window is not needed to know where it opens).
for entry in tinsel:Splash tinsel-kitchens:KitchenSplash; do
  file="$prefix/share/applications/${entry%%:*}.desktop"
  exec_line="$(sed -n 's/^Exec=//p' "$file")"
  [ "${exec_line%% *}" = tinsel ] || { echo "$file: Exec does not run tinsel: $exec_line"; exit 1; }
  read -r -a args <<< "${exec_line#tinsel}"
  got="$(printf 'start\nprint scene.name\n' | "$prefix/bin/tinsel" "${args[@]}" play - 2>&1 || true)"
  echo "$got" | grep -qx "scene.name = ${entry##*:}" ||
    { echo "$file: \"$exec_line\" does not start at ${entry##*:}:"; echo "$got"; exit 1; }
  desktop-file-validate "$file" || { echo "$file: desktop-file-validate refuses it"; exit 1; }
done
cd "$prefix"  # no ./content here: the binary must find share/tinsel/content itself
"$prefix/bin/tinsel" --version
out="$(printf 'load Nowhere\n' | "$prefix/bin/tinsel" play - 2>&1 || true)"
echo "$out" | grep -q "no scene file $prefix/share/tinsel/content/scenes/Nowhere.json" ||
  { echo "the installed game did not use its installed content:"; echo "$out"; exit 1; }
echo "installed and ran from $prefix"
