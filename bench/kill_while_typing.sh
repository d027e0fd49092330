#!/usr/bin/env bash
# Kills the main window with SIGKILL at random moments while it is typed into and saves
# its articles, then checks that the stored list loads with at least every article of
# the last completed save. Prints the rounds and the losses (a list that does not load,
# or fewer articles than were saved).
#   bench/kill_while_typing.sh [ROUNDS]   (default 50)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build >/dev/null
. bench/common.sh
work_dir_with_sound_server
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work"
rounds=${1:-50}
run() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
losses=0
for round in $(seq "$rounds"); do
  out="$work/child.out"
  # A random moment between 1.5 and 5 s after the start.
  delay=$(python3 -c "import random; print(round(random.uniform(1.5, 5.0), 2))")
  ( run build/lectavox_typing_child >"$out" 2>/dev/null & child=$!; sleep "$delay"; pkill -KILL -f build/lectavox_typing_child || true; wait "$child" 2>/dev/null || true )
  saved=$(grep '^saved ' "$out" | tail -n1 | cut -d' ' -f2 || true)
  list=$(ls "$work"/data/QuillonTech/Lectavox/*_LXExport.txt 2>/dev/null | head -n1 || true)
  stored=$( [ -n "$list" ] && build/lectavox_read_list "$list" || echo "error: no list")
  if [[ "$stored" == error* ]] || [[ -n "$saved" && "$stored" -lt "$saved" ]]; then
    losses=$((losses + 1))
    echo "round $round: killed after ${delay}s, saved ${saved:-none}, stored $stored"
  fi
done
echo "rounds: $rounds  losses: $losses  (articles in the list at the end: $stored)"
