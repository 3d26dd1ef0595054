#!/usr/bin/env bash
# Builds the game and runs every test, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd build
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
