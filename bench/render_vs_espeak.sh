#!/usr/bin/env bash
# Renders the same 20 000-word English text to WAV through the program's
# speech runtime and through espeak-ng -w (same voice, rate and format), and
# prints the wall times and their ratio (budget: at most 1.05).
#   bench/render_vs_espeak.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
scripts/build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/text.txt" <<'PY'
import random, sys
random.seed(7)
words = ("the reader speaks every article aloud while the listener follows along with the highlighted "
         "word and then saves the whole text as an audio file for later listening on a walk").split()
out, n = [], 0
while n < 20000:
    k = random.randint(8, 18)
    s = " ".join(random.choice(words) for _ in range(k))
    out.append(s[0].upper() + s[1:] + ".")
    n += k
open(sys.argv[1], "w").write(" ".join(out) + "\n")
PY

. bench/common.sh

ours=$(best build/lectavox_speak_to_wav "$work/text.txt" "$work/ours.wav" gmw/en-US)
theirs=$(best espeak-ng -v en-us -s 175 -w "$work/espeak.wav" -f "$work/text.txt")
python3 - "$ours" "$theirs" "$work/ours.wav" "$work/espeak.wav" <<'PY'
import os, sys
ours, theirs = float(sys.argv[1]), float(sys.argv[2])
print(f"runtime  (SpVoice + SpFileStream): {ours:.2f} s, {os.path.getsize(sys.argv[3])/1e6:.1f} MB")
print(f"espeak-ng -w                      : {theirs:.2f} s, {os.path.getsize(sys.argv[4])/1e6:.1f} MB")
print(f"ratio: {ours/theirs:.3f} (budget 1.05)")
PY
