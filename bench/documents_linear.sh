#!/usr/bin/env bash
# Document extraction grows linearly: `lectavox --print-text` on a 10 MB HTML page and a
# 10 MB RTF document, then on the same documents four times larger. Prints the best wall
# times, peak memory and the time ratio (budget: at most 5 for 4 times the input).
#   bench/documents_linear.sh [RUNS] [MEGABYTES]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
mb=${2:-10}
source bench/common.sh
scripts/build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work"

# Pages and documents of ordinary prose with the markup that costs: tags with attributes,
# references, a script section; RTF groups, control words, \u and \' characters.
python3 - "$work" "$mb" <<'PY'
import sys
work, mb = sys.argv[1], int(sys.argv[2])
para = ("It is a truth universally acknowledged &mdash; that a single man in possession of a "
        "good fortune, must be in want of a <i>wife</i>. &#8220;My dear Mr. Bennet,&#8221; said "
        "his lady &amp; friend. Caf&eacute; &#x3b1;&#946; ")
html_unit = '<p class="body" style="margin:0">' + para + '</p>\n<script>if (a<b) { x = "</p>"; }</script>\n'
rtf_unit = ("{\\pard\\plain\\s0\\f1\\fs24 It is a truth universally acknowledged \\emdash  that a single man "
            "in {\\i possession} of a good fortune, must be in want of a wife. \\u8220?My dear Mr. Bennet,"
            "\\u8221? said his lady. Caf\\'e9 \\u945?\\u946?{\\*\\bkmkstart x}\\par}\n")
for scale, tag in ((1, "1x"), (4, "4x")):
    size = mb * scale << 20
    with open(f"{work}/page-{tag}.html", "w") as f:
        f.write("<html><head><title>t</title></head><body>\n")
        f.write(html_unit * (size // len(html_unit)))
        f.write("</body></html>\n")
    with open(f"{work}/doc-{tag}.rtf", "w") as f:
        f.write("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times;}}\n")
        f.write(rtf_unit * (size // len(rtf_unit)))
        f.write("}\n")
PY

peak() { /usr/bin/time -f "%M" build/lectavox --print-text "$1" 2>&1 >/dev/null | tail -1; }
for kind in page.html doc.rtf; do
  one="$work/${kind%.*}-1x.${kind#*.}"
  four="$work/${kind%.*}-4x.${kind#*.}"
  t1=$(best build/lectavox --print-text "$one")
  t4=$(best build/lectavox --print-text "$four")
  m1=$(peak "$one"); m4=$(peak "$four")
  python3 -c "print(f'${kind#*.}: ${mb} MB {float($t1):.2f} s ({$m1/1024:.0f} MB peak)  $((mb * 4)) MB {float($t4):.2f} s ({$m4/1024:.0f} MB peak)  time ratio {float($t4)/float($t1):.2f} (budget 5)')"
done
