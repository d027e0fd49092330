#!/usr/bin/env bash
# The file splitter grows linearly: `lectavox --split` of a text file (200 MB by default and
# one four times smaller) by size (5 KB pieces) and by a marker (a chapter heading every 5 KB
# or so), against GNU split (-b) and csplit on the same files in the same run. Prints the best
# wall times, the peak memory, the ratio of the large to the small file (budget 5) and the
# ratio to the peer.
#   bench/split_linear.sh [RUNS] [MEGABYTES]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
mb=${2:-200}
source bench/common.sh
scripts/build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work"
python3 - "$work" "$mb" <<'PY'
import sys
work, mb = sys.argv[1], int(sys.argv[2])
chapter = "Chapter {}\n" + ("The reader follows the long history of the valley before the sun goes down. " * 66) + "\n\n"
for scale, tag in ((4, "large"), (1, "small")):
    size, n = mb * (1 << 20) * scale // 4, 0
    with open(f"{work}/{tag}.txt", "w") as f:
        while n * 5000 < size:
            f.write(chapter.format(n))
            n += 1
PY
fresh() { rm -rf "$work/out"; mkdir "$work/out"; }
ours() { fresh; build/lectavox --split "$work/$1.txt" --output "$work/out" "${@:2}"; }
peer_size() { fresh; (cd "$work/out" && split -b 5120 "$work/$1.txt" piece_); }
peer_marker() { fresh; (cd "$work/out" && csplit -s -z "$work/$1.txt" '/Chapter/' '{*}'); }
peak() { fresh; /usr/bin/time -f "%M" build/lectavox --split "$work/large.txt" --output "$work/out" "$@" 2>&1 >/dev/null | tail -1; }
for method in size marker; do
  if [ "$method" = size ]; then args=(--size 5); else args=(--marker Chapter); fi
  small=$(best ours small "${args[@]}")
  large=$(best ours large "${args[@]}")
  peer=$(best "peer_$method" large)
  kib=$(peak "${args[@]}")
  python3 - "$method" "$mb" "$small" "$large" "$peer" "$kib" <<'PY'
import sys
method, mb, small, large, peer, kib = sys.argv[1], int(sys.argv[2]), *map(float, sys.argv[3:6]), int(sys.argv[6])
tool = "split -b 5120" if method == "size" else "csplit /Chapter/ {*}"
print(f"by {method}: {mb // 4} MB in {small:.2f} s, {mb} MB in {large:.2f} s: ratio {large / small:.2f} (budget 5); "
      f"peak memory on {mb} MB {kib / 1024:.0f} MB")
print(f"  {tool} on {mb} MB: {peer:.2f} s; ratio lectavox / {tool.split()[0]}: {large / peer:.2f}")
PY
done
