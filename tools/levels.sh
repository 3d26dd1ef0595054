#!/usr/bin/env bash
# Plays every level of every table by its solution and prints a table of the results; writes the contact
# sheet of every level in both art sets to docs/levels.png (or the file given).
#   tools/levels.sh [SHEET.png]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
build=${DOUSE_BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target douse level_check
"$build/tools/level_check" --douse "$build/douse" --sheet "${1:-docs/levels.png}"
