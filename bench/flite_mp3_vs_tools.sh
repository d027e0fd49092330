#!/usr/bin/env bash
# A text to MP3 with the Flite voice kal: `lectavox --convert` against `flite -voice kal` followed
# by `lame` on the same text in the same run, at the same setting (24 kbps, 16 kHz mono, lame
# quality 5 as the program uses). Files are rendered at the settings' write speed, which for a
# new profile is "As fast as possible". Prints the best wall time of each over RUNS runs, their
# ratio and the load average.
#   bench/flite_mp3_vs_tools.sh [WORDS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
words=${1:-8000}
runs=${2:-3}
scripts/build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
. bench/common.sh
prose "$work/text.txt" $((words * 6))
echo "$(wc -w <"$work/text.txt") words" >&2
theirs_job() {
  flite -voice kal -f "$work/text.txt" -o "$work/theirs.wav" &&
    lame --quiet --cbr -b 24 --resample 16 -q 5 "$work/theirs.wav" "$work/theirs.mp3"
}
mkdir -p "$work/ours"
ours=$(best build/lectavox --convert "$work/text.txt" --output "$work/ours" --format mp3 --overwrite \
  --quality "24 kbps   16.00 kHz   Mono" --voice "Flite Kal")
theirs=$(best theirs_job)
test -s "$work/ours/text.mp3" && test -s "$work/theirs.mp3"
python3 - "$ours" "$theirs" "$work/ours/text.mp3" "$work/theirs.mp3" <<'PY'
import os, sys
o, t = float(sys.argv[1]), float(sys.argv[2])
print(f"Flite kal to MP3 24 kbps 16 kHz mono: ours {o:.2f} s, flite + lame {t:.2f} s, ratio {o/t:.2f} (budget 1.1)")
so, st = os.path.getsize(sys.argv[3]), os.path.getsize(sys.argv[4])
print(f"output: ours {so} bytes ({so * 8 / 24000:.0f} s of audio), theirs {st} bytes ({st * 8 / 24000:.0f} s)")
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
