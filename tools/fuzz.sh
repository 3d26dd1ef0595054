#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz/ (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs them from their seed corpora; a crash, a hang (over 10 s on one input) or an allocation over 2 GB
# stops a target with the input saved as build-sanitize/fuzz/TARGET/crash-* (or timeout-*, oom-*).
#   tools/fuzz.sh TARGET SECONDS [libFuzzer options]   one target, e.g. tools/fuzz.sh level_map 60
#   tools/fuzz.sh --all SECONDS                        every target for SECONDS, as many at once as there
#                                                      are cores (CI); each one's output goes to
#                                                      build-sanitize/fuzz/TARGET/log, printed when it fails
#   tools/fuzz.sh --list                               the targets
# New inputs that reach new code go to build-sanitize/fuzz/TARGET/corpus, not into the tree; copy a
# good one into tests/fuzz/corpus/TARGET/ by hand. To replay a saved input: build-sanitize/tests/fuzz/fuzz_TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/.."
targets=$(sed -n 's/^douse_fuzz_target(\([a-z_]*\).*/\1/p' tests/fuzz/CMakeLists.txt)
usage() { echo "usage: tools/fuzz.sh TARGET SECONDS [libFuzzer options] | --all SECONDS | --list; targets:" $targets >&2; }
if [ "${1:-}" = --list ]; then
  echo "$targets"
  exit 0
fi
if [ $# -lt 2 ] || ! { [ "$1" = --all ] || grep -qx -- "$1" <<<"$targets"; } || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  usage
  exit 2
fi
target=$1 seconds=$2
shift 2
root=$PWD
# Runs one built target; its own output goes to standard error, or to $log when given.
run() {
  local t=$1 secs=$2 log=${3:-}
  shift 3
  local out="$root/build-sanitize/fuzz/$t" dict=()
  mkdir -p "$out/corpus"
  [ -f "$root/tests/fuzz/$t.dict" ] && dict=(-dict="$root/tests/fuzz/$t.dict")
  local cmd=("$root/build-sanitize/tests/fuzz/fuzz_$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048
    -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/" "${dict[@]}" "$@"
    "$out/corpus" "$root/tests/fuzz/corpus/$t")
  if [ -n "$log" ]; then (cd "$out" && "${cmd[@]}" >"$log" 2>&1); else (cd "$out" && exec "${cmd[@]}"); fi
}
source tools/sanitize/env.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
if [ "$target" != --all ]; then
  tools/sanitize-build.sh "fuzz_$target"
  run "$target" "$seconds" "" "$@"
  exit
fi

tools/sanitize-build.sh fuzz_all
slots=${DOUSE_JOBS:-$(nproc 2>/dev/null || echo 2)}
for t in $targets; do
  while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do wait -n || true; done
  dir="build-sanitize/fuzz/$t"
  mkdir -p "$dir"
  rm -f "$dir/rc"
  (
    rc=0
    run "$t" "$seconds" "$root/$dir/log" || rc=$?
    echo "$rc" >"$root/$dir/rc"
  ) &
done
wait
failed=()
for t in $targets; do
  dir="build-sanitize/fuzz/$t"
  if [ "$(cat "$dir/rc" 2>/dev/null)" = 0 ]; then
    echo "fuzz $t: $(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log") inputs in ${seconds} s, no fault"
  else
    echo "fuzz $t: FAILED" >&2
    tail -n 60 "$dir/log" >&2
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${failed[*]} failed; the inputs that did it are in build-sanitize/fuzz/TARGET/" >&2
  exit 1
fi
