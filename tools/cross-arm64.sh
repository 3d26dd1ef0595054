#!/usr/bin/env bash
# Builds the game and the tests for 64-bit ARM (aarch64) in build-arm64/ and plays levels there under
# qemu-user; on demand, not in CI.
#   tools/cross-arm64.sh [ROWS] [GROUPS]   ROWS: the rows of each table to play by their solutions (default
#                                          1-15); GROUPS: the tables, by group letter (default b; all: abc)
# It installs Debian's cross compiler (crossbuild-essential-arm64) and qemu-user-static on the host, and
# unpacks Debian 12's arm64 builds of the libraries into build-arm64/sysroot with an apt of its own (its
# lists and cache in build-arm64/apt), so the host's packages stay as they are. Extra CMake arguments
# (e.g. -DDOUSE_FP_CONTRACT=fast, to see what contraction does) go in DOUSE_ARM64_CMAKE_ARGS; the build folder is
# DOUSE_ARM64_BUILD (default build-arm64/build); DOUSE_ARM64_START is how many frames after the build
# each solution starts (default 1; level_check's late start is 4).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD/build-arm64
sysroot=$root/sysroot
build=${DOUSE_ARM64_BUILD:-$root/build}
rows=${1:-1-15}
groups=${2:-b}

host=(crossbuild-essential-arm64 qemu-user-static)
missing=()
for p in "${host[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "tools/cross-arm64.sh needs: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-remove "${missing[@]}"
fi

# The arm64 libraries, unpacked (no package scripts run: a sysroot only needs the files).
libs=(libc6-dev libstdc++-12-dev libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libimgui-dev libgtest-dev libgmock-dev)
if [ ! -f "$sysroot/.done" ]; then
  mkdir -p "$root/apt/etc/sources.list.d" "$root/apt/etc/preferences.d" "$root/apt/lists/partial" \
    "$root/apt/cache/archives/partial" "$root/apt/dpkg"
  : >"$root/apt/dpkg/status"
  sed '/^Signed-By/i Architectures: arm64' /etc/apt/sources.list.d/debian.sources \
    >"$root/apt/etc/sources.list.d/debian.sources"
  apt=(apt-get -q -o "Dir::Etc=$root/apt/etc" -o "Dir::Etc::SourceList=/dev/null" -o "Dir::State::Lists=$root/apt/lists"
    -o "Dir::State::status=$root/apt/dpkg/status" -o "Dir::Cache=$root/apt/cache" -o APT::Architecture=arm64
    -o APT::Architectures::=arm64 -o "Dir::Etc::TrustedParts=/etc/apt/trusted.gpg.d" -o Debug::NoLocking=1)
  "${apt[@]}" update
  "${apt[@]}" install -y --download-only --no-install-recommends "${libs[@]}"
  rm -rf "$sysroot"
  mkdir -p "$sysroot"
  for deb in "$root"/apt/cache/archives/*.deb; do dpkg-deb -x "$deb" "$sysroot"; done
  # Absolute symbolic links inside the packages (libfoo.so -> /lib/...) point into the sysroot.
  find "$sysroot" -type l -lname '/*' | while read -r l; do ln -sfn "$sysroot$(readlink "$l")" "$l"; done
  touch "$sysroot/.done"
fi

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" -DDOUSE_ARM64_SYSROOT="$sysroot" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOUSE_BENCH=OFF -DDOUSE_EXAMPLES=OFF -DDOUSE_UNITY=ON \
  ${DOUSE_ARM64_CMAKE_ARGS:-} >/dev/null
jobs=${DOUSE_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --build "$build" -j "$jobs" --target douse douse_tests
file -b "$build/douse"
export QEMU_LD_PREFIX=$sysroot SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# The solver's and the physics' own tests, on arm64 (the tests that start the game binary need the
# kernel to run arm64 programs, which qemu-user alone does not give).
qemu-aarch64-static "$build/tests/douse_tests" --gtest_brief=1 \
  --gtest_filter="${DOUSE_ARM64_TESTS:-Water*:Physics*:Terrain*:Metaball*:Random*}"

# The level test: each row of each group's table by its solution from seed 1, on this machine's own
# build and on arm64, each row in a fresh store, the solution started one frame after the build (as
# level_check and the slow tier start it); then the two dumps side by side. The debug console puts the
# fresh store in the group's table (seed 1 alone would give group B).
host_build=$(realpath -m "${DOUSE_HOST_BUILD:-build}")
[ -x "$host_build/douse" ] || tools/build.sh douse
out=$build/levels
rm -rf "$out"
mkdir -p "$out"
# The games play copies, so that a build into either folder meanwhile does not pull a binary from under
# a running game.
cp "$host_build/douse" "$out/douse-x86_64"
cp "$build/douse" "$out/douse-arm64"
first=${rows%-*} last=${rows#*-}
play() {  # ARCH GROUP ROW
  local dir="$out/$1-$2$3"
  mkdir -p "$dir/data"
  printf 'frames 2\nconsole press 关卡 Levels%s\nlevel %s\nframes %s\nhint\nwaitwin 40\nframes 30\ndump %s\n' \
    "${2^^}" "$3" "$start" "$dir/dump.json" >"$dir/script.txt"
  local bin=("$out/douse-x86_64")
  [ "$1" = arm64 ] && bin=(qemu-aarch64-static "$out/douse-arm64")
  "${bin[@]}" --headless --seed 1 --data-dir "$dir/data" --script "$dir/script.txt" >"$dir/out.txt" 2>&1 ||
    echo "$1 group $2 row $3: exit $?" >&2
}
export -f play
start=${DOUSE_ARM64_START:-1}
export out start
for g in $(echo "$groups" | grep -o .); do
  for r in $(seq "$first" "$last"); do echo "x86_64 $g $r"; echo "arm64 $g $r"; done
done | xargs -P "$jobs" -n 3 bash -c 'play "$0" "$1" "$2"'
python3 - "$out" "$first" "$last" "$groups" <<'PY'
import json, sys
out, first, last, groups = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
def load(arch, g, r):
    try:
        return json.load(open(f"{out}/{arch}-{g}{r}/dump.json"))
    except Exception:
        return None
same = won = n = 0
print(f"{'row':>4}  {'won x86/arm':>11}  {'win time x86':>12} {'arm64':>8}  {'frames x86':>10} {'arm64':>6}  waterDigest")
for g, r in ((g, r) for g in groups for r in range(first, last + 1)):
    n += 1
    a, b = load("x86_64", g, r), load("arm64", g, r)
    if a is None or b is None:
        print(f"{g.upper()}{r:<3}  no dump ({'x86_64' if a is None else 'arm64'}): see {out}/*-{g}{r}/out.txt"); continue
    if a.get("Group") != g.upper() or b.get("Group") != g.upper():
        print(f"{g.upper()}{r:<3}  played in group {a.get('Group')} / {b.get('Group')}, not {g.upper()}"); continue
    eq = a.get("waterDigest") == b.get("waterDigest") and a.get("WinTime") == b.get("WinTime") and a.get("frame") == b.get("frame")
    same += eq
    wa, wb = a.get("Won") is True, b.get("Won") is True
    won += wb
    print(f"{g.upper()}{r:<3}  {str(wa):>5}/{str(wb):<5}  {a.get('WinTime')!s:>12} {b.get('WinTime')!s:>8}  "
          f"{a.get('frame')!s:>10} {b.get('frame')!s:>6}  {'same' if eq else 'DIFFERENT'}")
print(f"{same} of {n} rows end in the same state on both; {won} of {n} are won by their solutions on arm64")
# A row that ends elsewhere on arm64 is a determinism fault, even when both win it.
sys.exit(0 if won == n and same == n else 1)
PY
