#!/usr/bin/env bash
# A 10-minute 22 050 Hz mono wave file to MP3 at 64 kbps through the
# program's converter and through the lame command line, and to WMA at
# 32 kbps through the program's encoder and ffmpeg (wmav2). Prints the best
# wall time of each over RUNS runs and the ratios (ours / theirs).
#   bench/encode_vs_tools.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
scripts/build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Speech-like input: the engine reads a long text.
python3 -c "print(' '.join(['The reader speaks this article aloud for a long while.']*900))" > "$work/t.txt"
build/lectavox_speak_to_wav "$work/t.txt" "$work/long.wav" gmw/en-US
python3 - "$work/long.wav" "$work/in.wav" <<'PY'
import sys, wave
src = wave.open(sys.argv[1]); frames = src.readframes(src.getnframes())
need = 22050 * 2 * 600
data = (frames * (need // len(frames) + 1))[:need]
out = wave.open(sys.argv[2], "wb"); out.setnchannels(1); out.setsampwidth(2); out.setframerate(22050); out.writeframes(data)
PY
. bench/common.sh
ours_mp3=$(best build/lectavox_encode_bench mp3 "$work/in.wav" "$work/ours.mp3" 64)
lame_mp3=$(best lame --quiet --cbr -b 64 -q 5 "$work/in.wav" "$work/lame.mp3")
ours_wma=$(best build/lectavox_encode_bench wma "$work/in.wav" "$work/ours.wma" 32)
ff_wma=$(best ffmpeg -v error -y -i "$work/in.wav" -c:a wmav2 -b:a 32k "$work/ff.wma")
python3 - "$ours_mp3" "$lame_mp3" "$ours_wma" "$ff_wma" <<'PY'
import sys
om, lm, ow, fw = map(float, sys.argv[1:])
print(f"MP3 64 kbps: ours {om:.2f} s, lame {lm:.2f} s, ratio {om/lm:.3f}")
print(f"WMA 32 kbps: ours {ow:.2f} s, ffmpeg {fw:.2f} s, ratio {ow/fw:.3f}")
PY
