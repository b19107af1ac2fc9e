#!/usr/bin/env bash
# Set-up, Release build, then start the program from its own folder.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build-release}"
"$ROOT/scripts/setup.sh" "$BUILD/program"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOS_BUILD_TESTS=OFF -DPOS_BUILD_BENCH=OFF
cmake --build "$BUILD" --parallel "$(nproc)" --target dorvane_core
cd "$BUILD/program"
exec ./dorvane_core "$@"
