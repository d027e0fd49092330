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
mp3_against_peer "Flite kal to MP3 24 kbps 16 kHz mono (budget 1.1), peer flite + lame" "$work/text.txt" \
  "24 kbps   16.00 kHz   Mono" "Flite Kal" 24 theirs_job
