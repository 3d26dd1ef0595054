#!/usr/bin/env bash
# Builds the game (only the douse binary, not the tests or examples) and starts it; every argument
# goes to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh douse
exec build/douse "$@"
