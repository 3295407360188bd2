#!/usr/bin/env bash
# Runs a libFuzzer target from the sanitize build for SECONDS (default 10), starting from its
# seed corpus; what it learns is kept in build-sanitize/fuzz-corpus/TARGET, and any crash is
# written to build-sanitize/fuzz-crashes/ (replay one with: build-sanitize/fuzz_TARGET FILE).
#   scripts/fuzz.sh play 3600
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-10}
bin=build-sanitize/fuzz_$target
[ -x "$bin" ] || { echo "no $bin: build the sanitize preset first (cmake --build --preset sanitize)"; exit 2; }
case $target in
  play) seeds=(tests/play fuzz/seeds/play) ;;
  scene) seeds=(content/scenes tests/fixtures/runtime/scenes) ;;
  json) seeds=(content/scenes content/audio content/materials) ;;
  content) seeds=(content/scenes content/audio content/art/Gate tests/fixtures/hostile/scenes tests/fixtures/hostile/audio tests/fixtures/hostile/art/Hostile) ;;
  *) seeds=("fuzz/seeds/$target") ;;
esac
corpus=build-sanitize/fuzz-corpus/$target
mkdir -p "$corpus" build-sanitize/fuzz-crashes
# Caches fontconfig keeps for the process's life are not leaks of ours (as under ctest).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
# Content must load and draw in bounded time and memory: a hang or a blow-up is a finding. A
# small quarantine keeps AddressSanitizer's own hold on freed memory out of that budget.
limits=(-timeout=10 -rss_limit_mb=2048)
if [ "$target" = content ]; then
  limits=(-timeout=5 -rss_limit_mb=512)
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"
fi
exec "$bin" -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
  -artifact_prefix=build-sanitize/fuzz-crashes/"$target"- "$corpus" "${seeds[@]}"
