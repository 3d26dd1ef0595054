#!/usr/bin/env bash
# Configures and builds every target into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
# CI treats compiler warnings as errors; a developer's build keeps whatever DOUSE_WERROR it was given.
werror=()
[ "${CI:-}" = true ] && werror=(-DDOUSE_WERROR=ON)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" >/dev/null
cmake --build build -j "$jobs"
