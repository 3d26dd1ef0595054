#!/usr/bin/env bash
# What CI runs (.ci/run) on a clean clone: within 20 minutes on a 2-core machine (docs/PERFORMANCE.md has
# the measured times of each step, which it prints as it goes).
#   1. GCC build into build/: the game, the tests, the examples, the tools and the benchmarks (which are
#      built, not run, so that they keep compiling); warnings are errors
#   2. there, the slow playthroughs, the determinism pin, the examples' runs and the few fast tests that
#      gain nothing from the sanitizers ($gcc_only; the rest of the fast tier runs in step 4)
#   3. clang build with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/: the game,
#      the tests and the fuzz targets (tools/sanitize-build.sh; the examples only in the GCC build)
#   4. there, the fast tier (but the examples' runs and $gcc_only) and the slow playthroughs that match
#      $DOUSE_CI_SANITIZED_SLOW
#   5. each fuzz target for $DOUSE_CI_FUZZ_SECONDS from its seed corpus, one per core (tools/fuzz.sh --all)
set -euo pipefail
cd "$(dirname "$0")/.."
export CI=true SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc 2>/dev/null || echo 2)
# Under the sanitizers the playthroughs run some three times slower: this one stands for the rest
# (three levels played by their solutions, the success screen, an interstitial shown and closed).
sanitized_slow=${DOUSE_CI_SANITIZED_SLOW:-AdsPlaythroughTest}
fuzz_seconds=${DOUSE_CI_FUZZ_SECONDS:-10}
# The tests that run the example programs, which the sanitizer build leaves out.
examples_tests='^(Programs/)?Example\.|^Dig\.DigAndPourExample'
# Fast tests that run in the GCC build only, where what they prove does not gain from the sanitizers:
# the private-names and layering checks read the sources as text; the deep pool's 20 s of rest is the
# pool that WaterPhysics.DeepWaterHoldsItsWeight settles for 8 s under the sanitizers through the same
# code; and the shop's killed runs prove what the store keeps across a kill, while the purchase they
# kill runs sanitized in ShopBinaryTest.TheShopIsDrivenThroughItsButtons.
gcc_only='^PrivateNames\.|^Layering\.|^WaterPhysics\.DeepWaterComesToRest$|^ShopBinaryTest\.AKilledRunKeepsThePurchaseWholeOrNotAtAll$'

# Each step's time: wall clock, and the processor time of what it ran (user + system, all its processes),
# which says what the step costs whatever else the machine is doing.
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
start=$SECONDS
step_start=$SECONDS
step_cpu=0
step() {
  local now=$SECONDS c
  times >"$times_file"  # in this shell: a subshell would not see the finished steps' processes
  c=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$times_file")
  [ -n "${step_name:-}" ] &&
    printf 'ci: %-28s %4d s, processor %5d s  (%d s in all)\n' "$step_name" $((now - step_start)) $((c - step_cpu)) $((now - start))
  step_name=$1
  step_start=$now
  step_cpu=$c
  [ -n "$step_name" ] && echo "ci: $step_name ..."
  return 0
}

step "set-up"
tools/setup.sh --clang
step "GCC build"
tools/build.sh
step "slow tests, pin, examples"
(cd build && ctest --output-on-failure -j "$jobs" -L slow &&
  ctest --output-on-failure -j "$jobs" -L fast -R "^Determinism\.|$examples_tests|$gcc_only")
step "sanitizer build"
tools/sanitize-build.sh douse douse_tests douse_alloc_tests douse_slow_tests fuzz_all
step "fast tests, sanitized"
source tools/sanitize/env.sh
(cd build-sanitize && ctest --output-on-failure -j "$jobs" -L fast -E "$examples_tests|$gcc_only" &&
  ctest --output-on-failure -j "$jobs" -L slow -R "$sanitized_slow")
step "fuzz targets"
tools/fuzz.sh --all "$fuzz_seconds"
step ""
