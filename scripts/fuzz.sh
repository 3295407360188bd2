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
  *) seeds=("fuzz/seeds/$target") ;;
esac
corpus=build-sanitize/fuzz-corpus/$target
mkdir -p "$corpus" build-sanitize/fuzz-crashes
exec "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix=build-sanitize/fuzz-crashes/"$target"- "$corpus" "${seeds[@]}"
