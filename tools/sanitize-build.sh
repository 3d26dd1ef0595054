#!/usr/bin/env bash
# Configures build-sanitize/ (clang, AddressSanitizer and UndefinedBehaviorSanitizer, libFuzzer coverage)
# and builds the given targets there ("all" for the game, the tests and the examples; "fuzz_all" for
# every fuzz target). Used by tools/test.sh --sanitize and tools/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --clang
# -O1 keeps the stacks readable and builds faster than -O2; line tables are all the sanitizers' reports
# need of debug information; NDEBUG as in the game's own build, so both play alike. The benchmarks are
# not built. Clang 14 miscompiles coroutines read from a precompiled header ("cannot represent a
# difference across sections"), so this build does without one. CI compiles in unity batches
# (DOUSE_UNITY in CMakeLists.txt), which makes up for it.
ci=()
# CI also leaves the examples out here (they run in the GCC build): seven fewer programs to build; and
# it compiles the tests' own code at -O0 (the code they test stays at -O1), well over twice as fast,
# with the same checks: clang's warnings do not depend on the optimizer, and the sanitizers miss less.
[ "${CI:-}" = true ] && ci=(-DDOUSE_WERROR=ON -DDOUSE_UNITY=ON -DDOUSE_EXAMPLES=OFF -DDOUSE_TEST_CODE_OPT=-O0)
# A new build folder is made for Ninja (as in tools/build.sh); one made before keeps its generator.
generator=()
[ -f build-sanitize/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build-sanitize "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DDOUSE_SANITIZE=ON -DDOUSE_FUZZ=ON \
  -DDOUSE_BENCH=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON "${ci[@]}" >/dev/null
cmake --build build-sanitize -j "${DOUSE_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target "$@"
