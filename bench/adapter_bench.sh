#!/usr/bin/env bash
# Memory of stream runs to WAV (100 KB and 400 KB text files: the peak RSS
# must stay within 10 MB) and the time to the first audio after Play on a
# 10 M-character text (budget: 200 ms). Starts a sound server of its own
# when none answers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build >/dev/null
. bench/common.sh
work_dir_with_sound_server
python3 - "$work" <<'PY'
import random, sys
random.seed(3)
words = "the reader speaks every article aloud while the listener follows along".split()
for kb in (100, 400):
    out, size = [], 0
    while size < kb * 1024:
        s = " ".join(random.choice(words) for _ in range(random.randint(8, 16)))
        s = s[0].upper() + s[1:] + ". "
        out.append(s); size += len(s)
    open(f"{sys.argv[1]}/text{kb}.txt", "w").write("".join(out))
PY
for kb in 100 400; do
  build/lectavox_adapter_bench render "$work/text$kb.txt" "$work/out$kb.wav"
done
build/lectavox_adapter_bench audiostart 10
