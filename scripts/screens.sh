#!/usr/bin/env bash
# Pictures of the sales page maximised on a 1366 x 768 screen, in Arabic and English, into
# docs/screens/. Needs a build (build/tests/screens/sales_screens) and Xvfb (set-up installs it).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
mkdir -p "$ROOT/docs/screens"
for lang in ar en; do
  POS_PROGRAM_DIR="$BUILD/program" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1366x768x24" \
    "$BUILD/tests/screens/sales_screens" "$lang" "$ROOT/docs/screens/sales_1366x768_$lang.png"
done
