#!/usr/bin/env bash
# A 50 MB article in the article editor: load time, 10 000 highlight moves at
# the start and at the end of the text, an edit at the end, and the time to
# take the whole text. Runs under Xvfb when there is no display.
#   bench/editor_bench.sh [MEGABYTES] [MOVES] [prose|line|word]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build >/dev/null
if [ -n "${DISPLAY:-}" ]; then
  build/lectavox_editor_bench "${1:-50}" "${2:-10000}" "${3:-prose}"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" build/lectavox_editor_bench "${1:-50}" "${2:-10000}" "${3:-prose}"
fi
