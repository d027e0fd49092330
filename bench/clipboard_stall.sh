#!/usr/bin/env bash
# Another program copies a large text (20 MB by default) while the main window watches the
# clipboard: the longest wait of the window's event loop (budget 200 ms) and the time to the
# new article, against `xclip -o` reading the same copy (the transfer alone) in the same run.
# Private settings; Xvfb when there is no display.
#   bench/clipboard_stall.sh [MEGABYTES]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
window_bench "$@"
mb=${1:-20}
python3 - "$work/copy.txt" "$mb" <<'PY'
import sys
line = "A line of a long copied text, with more words after it.\n"
open(sys.argv[1], "w").write(line * (int(sys.argv[2]) * 1000 * 1000 // len(line)))
PY
run() {
  build/lectavox_clipboard_stall build/lectavox_clipboard_owner "$work/copy.txt"
  # The peer: the same copy read by xclip, the transfer alone.
  build/lectavox_clipboard_owner "$work/copy.txt" > "$work/ready" &
  owner=$!
  for _ in $(seq 200); do [ -s "$work/ready" ] && break; sleep 0.05; done
  t0=$(date +%s.%N); xclip -o -selection clipboard > "$work/out.txt"; t1=$(date +%s.%N)
  kill $owner 2>/dev/null || true
  cmp -s "$work/copy.txt" "$work/out.txt" || { echo "xclip read something else" >&2; exit 1; }
  python3 -c "print(f'xclip -o of the same copy: {($t1-$t0)*1000:.0f} ms')"
}
run
