#!/usr/bin/env bash
# Opening a very large text file (200 MB by default) in the main window: the longest wait of
# the window (budget 200 ms), the time to the article and the growth of peak memory (budget
# 50 MB) against reading the file once with cat in the same run; then the memory while the
# article is spoken to a WAV file, against espeak-ng reading the same file to a WAV file for
# the same time. Private settings; Xvfb when there is no display.
#   bench/open_large.sh [MEGABYTES] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
window_bench "$@"
mb=${1:-200}
seconds=${2:-20}
prose "$work/large.txt" $((mb * 1000 * 1000))
mkdir -p "$work/out"
ours=$(build/lectavox_open_large "$work/large.txt" "$work/out" "$seconds")
echo "$ours"

# The peers: reading the file once, and espeak-ng speaking it to a file for as long.
t0=$(date +%s.%N); cat "$work/large.txt" > /dev/null; t1=$(date +%s.%N)
cat_ms=$(python3 -c "print(round(($t1-$t0)*1000))")
echo "cat of the same file: $cat_ms ms"
espeak-ng -f "$work/large.txt" -w "$work/peer.wav" &
peer=$!
start=$(awk '/VmRSS/ {print $2}' /proc/$peer/status 2>/dev/null || echo 0)
max=$start
for _ in $(seq $((seconds * 2))); do
  sleep 0.5
  now=$(awk '/VmRSS/ {print $2}' /proc/$peer/status 2>/dev/null || echo 0)
  (( now > max )) && max=$now
done
kill $peer 2>/dev/null || true
wait $peer 2>/dev/null || true
echo "espeak-ng speaking the same file to a file for $seconds s: resident memory $((start / 1024)) MB at the start, at most $((max / 1024)) MB"
python3 - "$ours" "$cat_ms" "$start" "$max" <<'PY'
import re, sys
ours, cat_ms, start, peak = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
to_article = float(re.search(r"article after (\d+) ms", ours).group(1))
growth = int(re.search(r"at most \+(\d+) MB", ours).group(1))
print(f"ratio, time to the article / cat of the file: {to_article / max(cat_ms, 1):.2f}")
print(f"memory growth while speaking to a file: ours {growth} MB, espeak-ng {(peak - start) // 1024} MB")
PY
