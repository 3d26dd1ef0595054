#!/usr/bin/env bash
# Builds the game and runs every test, headless.
#   tools/test.sh               every test, in build/
#   tools/test.sh --sanitize    every test (the levels' solutions too) built by clang with AddressSanitizer
#                               and UndefinedBehaviorSanitizer, in build-sanitize/; the first report fails
#                               the test that made it
# Further arguments go to ctest (-R PATTERN, -E PATTERN, -L LABEL).
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=0
ctest_args=()
for a in "$@"; do
  case "$a" in
    --sanitize) sanitize=1 ;;
    *) ctest_args+=("$a") ;;
  esac
done
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc 2>/dev/null || echo 2)
if [ "$sanitize" = 1 ]; then
  tools/sanitize-build.sh all
  source tools/sanitize/env.sh
  cd build-sanitize
else
  tools/build.sh
  cd build
fi
ctest --output-on-failure -j "$jobs" "${ctest_args[@]}"
