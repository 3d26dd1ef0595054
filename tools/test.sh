#!/usr/bin/env bash
# Builds and runs the tests, headless.
#   tools/test.sh             builds everything and runs every test (what CI runs)
#   tools/test.sh --fast      builds the fast tier only and runs it (ctest -L fast): well under a minute
#   tools/test.sh --sanitize  the same tests built by clang with AddressSanitizer and UndefinedBehaviorSanitizer
#                             in build-sanitize/; the first report fails the test that made it (with --fast too)
#   tools/test.sh [...] -- ARGS   ARGS go to ctest (-R PATTERN, -E PATTERN)
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,7s/^# \{0,1\}//p' "$0"; }
fast=0
sanitize=0
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --fast) fast=1 ;;
    --sanitize) sanitize=1 ;;
    -h | --help) usage; exit 0 ;;
    --) shift; ctest_args=("$@"); break ;;
    *) echo "tools/test.sh: unknown option \"$1\"" >&2; usage >&2; exit 2 ;;
  esac
  shift
done
((fast)) && ctest_args+=(-L fast)

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc 2>/dev/null || echo 2)
if ((sanitize)); then
  if ((fast)); then tools/sanitize-build.sh douse_tests douse_alloc_tests; else tools/sanitize-build.sh all; fi
  source tools/sanitize/env.sh
  cd build-sanitize
elif ((fast)); then
  tools/build.sh douse_tests douse_alloc_tests
  cd build
else
  tools/build.sh
  cd build
fi
ctest --output-on-failure -j "$jobs" "${ctest_args[@]}"
