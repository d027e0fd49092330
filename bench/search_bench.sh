#!/usr/bin/env bash
# Search and replace in the main window on large work: Replace All of "the" in a 50 MB article
# and in one of 12 MB (linear: at most 5 times the time), with the longest wait of the window's
# event loop (budget 200 ms); and Find over 1 000 articles of 50 KB (budget 1 s). The peers on
# the same texts in the same run: sed replacing "the" without regard to case, grep -i looking
# for the word in every file. Private settings; Xvfb when there is no display.
#   bench/search_bench.sh [MEGABYTES] [ARTICLES]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
window_bench "$@"
mb=${1:-50}
n=${2:-1000}
ours=$(build/lectavox_search_bench "$work" "$mb" "$n")
echo "$ours"
runs=1
sed_small=$(best sed -e 's/the/THE/gI' "$work/article-$((mb / 4)).txt")
sed_large=$(best sed -e 's/the/THE/gI' "$work/article-$mb.txt")
grep_all=$(best grep -r -i -l zebra "$work/articles")
python3 - "$ours" "$sed_small" "$sed_large" "$grep_all" "$mb" <<'PY'
import re, sys
ours, sed_small, sed_large, grep_all, mb = sys.argv[1], *map(float, sys.argv[2:5]), int(sys.argv[5])
replace = [float(x) for x in re.findall(r"article: (\d+) ms", ours)]
find = float(re.search(r"not found\): (\d+) ms", ours).group(1))
print(f"replace all: {mb} MB / {mb // 4} MB time ratio {replace[1] / max(replace[0], 1):.2f} (budget 5)")
print(f"sed on the same texts: {sed_small * 1000:.0f} ms and {sed_large * 1000:.0f} ms; ratio window / sed on {mb} MB: {replace[1] / max(sed_large * 1000, 1):.1f}")
print(f"grep -i over the same article files: {grep_all * 1000:.0f} ms; ratio window find / grep: {find / max(grep_all * 1000, 1):.1f}")
PY
