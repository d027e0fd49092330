#!/usr/bin/env bash
# Twenty text files of about 20 KB each to MP3 "32 kbps   22.05 kHz   Mono": one
# `lectavox --convert` of their folder against the same files through `espeak-ng -w` and
# `lame -q 5 --noreplaygain -b 32 --resample 22.05 -m m`, one file after the other. Prints
# the best wall times over RUNS runs and their ratio (budget 0.7).
#   bench/batch_vs_tools.sh [RUNS] [FILES]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
count=${2:-20}
scripts/build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work"
mkdir -p "$work/in" "$work/ours" "$work/theirs"
. bench/common.sh
for n in $(seq -w 0 $((count - 1))); do prose "$work/in/chapter$n.txt" $((20 * 1024)) $((11 + 10#$n)); done
ours_job() {
  build/lectavox --convert "$work/in" --output "$work/ours" --format mp3 --quality "32 kbps   22.05 kHz   Mono" \
    --voice "English (America)" --overwrite --keep-going
}
theirs_job() {
  for f in "$work"/in/*.txt; do
    b=$(basename "$f" .txt)
    espeak-ng -v gmw/en-US -w "$work/theirs/$b.wav" -f "$f" &&
      lame --quiet -q 5 --noreplaygain -b 32 --resample 22.05 -m m "$work/theirs/$b.wav" "$work/theirs/$b.mp3" || return 1
  done
}
ours=$(best ours_job)
theirs=$(best theirs_job)
test "$(ls "$work/ours" | wc -l)" -eq "$count"
python3 -c "o, t = $ours, $theirs; print(f'$count files of 20 KB to MP3 32 kbps 22.05 kHz mono: ours {o:.2f} s, espeak-ng -w + lame one after the other {t:.2f} s, ratio {o/t:.3f} (budget 0.7)')"
