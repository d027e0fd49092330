#!/usr/bin/env bash
# What writing the synchronized text adds to a conversion: `lectavox --convert` of KILOBYTES
# of English prose to Opus 24 kbps 48 kHz mono with `--sync vtt`, against the same conversion
# without it (same voice, format and quality), the two taking turns. Prints the best wall
# times over RUNS runs and their ratio (budget 1.02), and the cues written.
#   bench/sync_text.sh [RUNS] [KILOBYTES]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
kb=${2:-100}
scripts/build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work"

. bench/common.sh
prose "$work/text.txt" $((kb * 1024))
mkdir -p "$work/with" "$work/without"
args=(--format opus --quality "24 kbps   48.00 kHz   Mono" --voice "English (America)" --overwrite)
read -r with without < <(best_pair "build/lectavox --convert '$work/text.txt' --output '$work/with' ${args[*]@Q} --sync vtt" \
                                   "build/lectavox --convert '$work/text.txt' --output '$work/without' ${args[*]@Q}")
test -s "$work/with/text.opus" && test -s "$work/without/text.opus" && test -s "$work/with/text.vtt"
test ! -e "$work/without/text.vtt"
cues=$(grep -c -- ' --> ' "$work/with/text.vtt")
python3 - "$with" "$without" "$kb" "$cues" <<'PY'
import sys
w, wo, kb, cues = map(float, sys.argv[1:])
print(f"{kb:.0f} KB of prose to Opus 24 kbps: with --sync vtt {w:.2f} s ({cues:.0f} cues), without {wo:.2f} s")
print(f"ratio {w/wo:.3f} (budget 1.02)")
PY
