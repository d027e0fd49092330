#!/usr/bin/env bash
# The main window on large stored article lists: 1 000 and 5 000 articles of 20 000
# characters and 50 000 articles of 2 000. For each: the time to a usable window, the time
# until every article is loaded, the peak memory, the longest wait of the window and the bytes
# written while an article is typed into, and the exit. The peer is iconv converting the same
# list file from UTF-16 (the least any reader of it does).
#   bench/list_scale.sh [SECONDS_OF_TYPING]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
window_bench "$@"
seconds=${1:-30}
declare -A loaded
for shape in ${LISTS:-1000x20000 5000x20000 50000x2000}; do
  n=${shape%x*}; size=${shape#*x}
  home="$work/$shape"; mkdir -p "$home/config" "$home/data/QuillonTech/Lectavox"
  list="$home/data/QuillonTech/Lectavox/$(id -un)_LXExport.txt"
  python3 - "$list" "$n" "$size" <<'PY'
import random, sys
path, n, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(11)
words = "the reader follows a letter from nineteen twelve across the northern coast while kettle boils".split()
with open(path, "wb") as f:
    f.write("<version>1</version>\r\n".encode("utf-16-le"))
    for i in range(n):
        text = []
        length = 0
        while length < size:
            w = random.choice(words)
            text.append(w)
            length += len(w) + 1
        body = " ".join(text)[:size]
        f.write(("||||||Lectavox MP3 Start of Article||||||\r\n"
                 f"Article {i + 1}|English (America)|1|{len(body)}\r\n{body}\r\n"
                 "||||||Lectavox MP3 End of Article||||||\r\n").encode("utf-16-le"))
PY
  mkdir -p "$home/config/QuillonTech"
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\QuillonTech\\Lectavox]\r\n"FirstTimeUser"="0"\r\n"ML_ListMode"="1"\r\n' \
    > "$home/config/QuillonTech/user.reg"
  bytes=$(stat -c %s "$list")
  echo "== $n articles of $size characters, list file $((bytes / 1000000)) MB"
  out=$(XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" /usr/bin/time -f "%M" -o "$work/rss" \
        timeout 300 build/lectavox_list_scale "$n" "$seconds")
  echo "$out"
  loaded[$n]=$(sed -n 's/.*every article loaded after \([0-9]*\) ms.*/\1/p' <<<"$out")
  peak_kb=$(cat "$work/rss")
  python3 -c "print(f'peak memory (time -v) {$peak_kb/1024:.0f} MB = {$peak_kb*1024/$bytes:.2f} x the list file')"
  t0=$(date +%s.%N); iconv -f UTF-16LE -t UTF-8 "$list" > /dev/null; t1=$(date +%s.%N)
  python3 -c "p=($t1-$t0)*1000; print(f'peer: iconv of the list {p:.0f} ms; ratio, all loaded / iconv: {${loaded[$n]}/max(p,1):.1f}')"
  rm -rf "$home"
done
[ -n "${loaded[5000]:-}" ] && [ -n "${loaded[1000]:-}" ] && python3 -c "print(f'5 000 articles take {${loaded[5000]}/max(${loaded[1000]},1):.2f} x the time of 1 000')"
