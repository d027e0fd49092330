#!/usr/bin/env bash
# Text to MP3 "32 kbps   22.05 kHz   Mono" through `lectavox --convert` (rendered and encoded
# at once) against espeak-ng and lame at the same settings, run one after the other
# (`espeak-ng -w` then `lame`) and as a shell pipe (both at once), on 200 KB of English
# prose. lame runs at quality 5 without ReplayGain analysis, as the program encodes. Prints
# the best wall times over RUNS runs, the ratios, and the program's CPU use
# (user + system over wall). With a third argument "long", also converts a 5 MB text
# (about 90 hours of speech) and prints its time and peak memory beside the 200 KB run's.
#   bench/convert_stream_bench.sh [RUNS] [KILOBYTES] [long]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
kb=${2:-200}
scripts/build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work"

. bench/common.sh
prose "$work/text.txt" $((kb * 1024))

lame_opts=(--quiet -q 5 --noreplaygain -b 32 --resample 22.05 -m m)
sequential() {
  espeak-ng -v gmw/en-US -w "$work/seq.wav" -f "$work/text.txt" && lame "${lame_opts[@]}" "$work/seq.wav" "$work/seq.mp3"
}
piped() {
  espeak-ng -v gmw/en-US --stdout -f "$work/text.txt" | lame "${lame_opts[@]}" - "$work/pipe.mp3"
}
mkdir -p "$work/ours"
ours_args=(--output "$work/ours" --format mp3 --quality "32 kbps   22.05 kHz   Mono" --voice "English (America)" --overwrite)
ours_run() { build/lectavox --convert "$1" "${ours_args[@]}"; }
# Wall, user and system seconds and peak memory (KB) of one run of ours on FILE.
measured() { /usr/bin/time -f "%e %U %S %M" build/lectavox --convert "$1" "${ours_args[@]}" 2>&1 >/dev/null | tail -1; }

ours=$(best ours_run "$work/text.txt")
seq=$(best sequential)
pipe=$(best piped)
read -r wall user sys mem < <(measured "$work/text.txt")
test -s "$work/ours/text.mp3" && test -s "$work/seq.mp3" && test -s "$work/pipe.mp3"
python3 - "$ours" "$seq" "$pipe" "$wall" "$user" "$sys" "$mem" "$kb" <<'PY'
import sys
o, s, p, wall, user, sysc, mem, kb = map(float, sys.argv[1:])
print(f"{kb:.0f} KB of prose to MP3 32 kbps 22.05 kHz mono: ours {o:.2f} s, espeak-ng -w + lame {s:.2f} s, "
      f"espeak-ng | lame {p:.2f} s")
print(f"ratio to the sequential peer {o/s:.3f} (budget 0.8), to the pipe {o/p:.3f} (budget 1.0)")
print(f"ours: CPU use {(user + sysc) / wall:.2f} cores, peak memory {mem/1024:.0f} MB")
PY
for f in "$work/ours/text.mp3" "$work/seq.mp3"; do
  ffprobe -v error -show_entries stream=codec_name,sample_rate,channels,bit_rate -show_entries format=duration \
    -of csv=p=0 "$f" | tr '\n' ' '; echo " $(basename "$f")"
done

if [[ "${3:-}" == "long" ]]; then
  prose "$work/long.txt" $((5 * 1024 * 1024))
  read -r lwall luser lsys lmem < <(measured "$work/long.txt")
  python3 - "$lwall" "$luser" "$lsys" "$lmem" "$mem" <<'PY'
import sys
wall, user, sysc, mem, small = map(float, sys.argv[1:])
print(f"5 MB text to MP3: {wall:.0f} s, CPU use {(user + sysc) / wall:.2f} cores, peak memory {mem/1024:.0f} MB "
      f"(200 KB run: {small/1024:.0f} MB; budget under 100 MB and within 10 %)")
PY
  ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/ours/long.mp3"
fi
