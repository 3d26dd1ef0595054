#!/usr/bin/env bash
# Configures and builds into build/: every target, or only the targets named (tools/build.sh douse).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
# CI treats compiler warnings as errors (a developer's build keeps whatever DOUSE_WERROR it was given),
# compiles in unity batches and keeps line tables only for debug information, which together take a
# cold build on two cores from over 11 minutes to a few; the code generated is the same -O2. The tests'
# own code, of which CI runs only a few tests here, is compiled at -O1 (DOUSE_TEST_CODE_OPT), which
# keeps GCC's warnings that need the optimizer.
ci=()
[ "${CI:-}" = true ] && ci=(-DDOUSE_WERROR=ON -DDOUSE_UNITY=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
  -DDOUSE_TEST_CODE_OPT=-O1)
# A new build folder is made for Ninja, which compiles a target's sources while the targets it links are
# still compiling (see douse_runs_programs in CMakeLists.txt); one made before keeps its generator.
generator=()
[ -f build/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${ci[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "$jobs" "${targets[@]}"
