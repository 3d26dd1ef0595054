#!/usr/bin/env bash
# Builds the game and starts it; every argument goes to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
exec build/douse "$@"
