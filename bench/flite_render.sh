#!/usr/bin/env bash
# 20 000 words of prose rendered to WAV with the Flite voice slt through the speech adapter of
# the older speech interface (filter, engine component, wave file), against
# `flite -voice slt -f IN -o OUT.wav` on the same text in the same run, the two taking turns.
# Prints both times (best of 3) and their ratio.
#   bench/flite_render.sh [WORDS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build >/dev/null
. bench/common.sh
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
# The adapter reads settings: a profile of its own.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
runs=3
words=${1:-20000}
prose "$work/in.txt" $((words * 6))
echo "text: $(wc -w < "$work/in.txt") words"
read -r ours peer < <(best_pair "build/lectavox_flite_render '$work/in.txt' '$work/ours.wav' 'Flite slt'" \
                                 "flite -voice slt -f '$work/in.txt' -o '$work/peer.wav'")
python3 - "$ours" "$peer" "$work/ours.wav" "$work/peer.wav" <<'PY'
import os, sys
ours, peer = float(sys.argv[1]), float(sys.argv[2])
print(f"adapter: {ours:.2f} s ({os.path.getsize(sys.argv[3]) // 1000} kB), flite: {peer:.2f} s ({os.path.getsize(sys.argv[4]) // 1000} kB)")
print(f"ratio, adapter / flite: {ours / peer:.2f}")
PY
