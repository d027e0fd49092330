#!/usr/bin/env bash
# Speak on a 10 MB article in the main window: time to the first highlighted
# (heard) word, budget 200 ms. Private settings; a display (Xvfb when there
# is none) and a sound server of its own when none answers.
#   bench/speak_start_bench.sh [MEGABYTES] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build >/dev/null
. bench/common.sh
work_dir_with_sound_server
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
if [ -n "${DISPLAY:-}" ]; then
  build/lectavox_speak_start_bench "${1:-10}" "${2:-5}"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" build/lectavox_speak_start_bench "${1:-10}" "${2:-5}"
fi
