#!/usr/bin/env bash
# Opening many files at once in the main window (500 by default, about 2 KB of prose each, as
# a dropped folder): the time per file and the longest wait of the window, against reading the
# same files once with cat in the same run. Private settings; Xvfb when there is no display.
#   bench/open_many.sh [FILES]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
window_bench "$@"
n=${1:-500}
mkdir -p "$work/in"
prose "$work/prose.txt" $((n * 2000))
split -n "l/$n" -d -a 4 --additional-suffix=.txt "$work/prose.txt" "$work/in/file"
ours=$(build/lectavox_open_many "$work"/in/*.txt)
echo "$ours"
t0=$(date +%s.%N); cat "$work"/in/*.txt > /dev/null; t1=$(date +%s.%N)
cat_ms=$(python3 -c "print(round(($t1-$t0)*1000, 1))")
echo "cat of the same files: $cat_ms ms"
python3 - "$ours" "$cat_ms" <<'PY'
import re, sys
total = float(re.search(r"after (\d+) ms", sys.argv[1]).group(1))
print(f"ratio, opening / cat of the files: {total / max(float(sys.argv[2]), 0.1):.0f}")
PY
