#!/usr/bin/env bash
# Builds and runs the tests, headless.
#   tools/test.sh          builds everything and runs every test (what CI runs)
#   tools/test.sh --fast   builds the fast tier only and runs it (ctest -L fast): well under a minute
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,4s/^# \{0,1\}//p' "$0"; }
fast=0
for arg in "$@"; do
  case "$arg" in
    --fast) fast=1 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "tools/test.sh: unknown option \"$arg\"" >&2; usage >&2; exit 2 ;;
  esac
done

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc 2>/dev/null || echo 2)
if ((fast)); then
  tools/build.sh douse_tests
  cd build && ctest --output-on-failure -j "$jobs" -L fast
else
  tools/build.sh
  cd build && ctest --output-on-failure -j "$jobs"
fi
