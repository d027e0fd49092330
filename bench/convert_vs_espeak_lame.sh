#!/usr/bin/env bash
# A long English text (about 24 000 words) to MP3 through `lectavox --convert`
# and through `espeak-ng -w` followed by `lame`, same voice and the same
# encoder setting (48 kbps, 22.05 kHz mono, lame quality 5 as the program
# uses). The MP3 list has no 64 kbps 22.05 kHz mono item, so the nearest
# mono item at that rate is used. Prints the best wall time of each over
# RUNS runs, the ratio (ours / theirs) and the load average.
#   bench/convert_vs_espeak_lame.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
scripts/build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
. bench/common.sh
# About 24 000 words of varied sentences from a fixed seed, so every run reads the same text.
prose "$work/long.txt" $((144 * 1024))
echo "$(wc -w <"$work/long.txt") words" >&2
theirs_job() {
  espeak-ng -v gmw/en-US -w "$work/theirs.wav" -f "$work/long.txt" &&
    lame --quiet --cbr -b 48 -q 5 "$work/theirs.wav" "$work/theirs.mp3"
}
mp3_against_peer "text to MP3 48 kbps 22.05 kHz mono, peer espeak-ng + lame" "$work/long.txt" \
  "48 kbps   22.05 kHz   Mono" "English (America)" 48 theirs_job
