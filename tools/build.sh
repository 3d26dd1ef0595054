#!/usr/bin/env bash
# Configures and builds into build/: every target, or only the targets named (tools/build.sh douse).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
# CI treats compiler warnings as errors; a developer's build keeps whatever DOUSE_WERROR it was given.
werror=()
[ "${CI:-}" = true ] && werror=(-DDOUSE_WERROR=ON)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "$jobs" "${targets[@]}"
