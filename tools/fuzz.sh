#!/usr/bin/env bash
# Builds one fuzz target of tests/fuzz/ (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs it for SECONDS from its seed corpus; a crash, a hang (over 10 s on one input) or an allocation
# over 2 GB stops it with the input saved as build-sanitize/fuzz/TARGET/crash-* (or timeout-*, oom-*).
#   tools/fuzz.sh TARGET SECONDS [libFuzzer options]   e.g. tools/fuzz.sh level_map 60
#   tools/fuzz.sh --list                               the targets
# New inputs that reach new code go to build-sanitize/fuzz/TARGET/corpus, not into the tree; copy a
# good one into tests/fuzz/corpus/TARGET/ by hand. To replay a saved input: build-sanitize/tests/fuzz/fuzz_TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/.."
targets=$(sed -n 's/^douse_fuzz_target(\([a-z_]*\).*/\1/p' tests/fuzz/CMakeLists.txt)
if [ "${1:-}" = --list ]; then
  echo "$targets"
  exit 0
fi
if [ $# -lt 2 ] || ! grep -qx "$1" <<<"$targets" || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS [libFuzzer options]; targets:" $targets >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
tools/sanitize-build.sh "fuzz_$target"
source tools/sanitize/env.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
out="$PWD/build-sanitize/fuzz/$target"
mkdir -p "$out/corpus"
seeds="$PWD/tests/fuzz/corpus/$target"
dict=()
[ -f "tests/fuzz/$target.dict" ] && dict=(-dict="$PWD/tests/fuzz/$target.dict")
bin="$PWD/build-sanitize/tests/fuzz/fuzz_$target"
cd "$out"
exec "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/" "${dict[@]}" "$@" "$out/corpus" "$seeds"
