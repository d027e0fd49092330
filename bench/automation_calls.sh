#!/usr/bin/env bash
# A client reads the program's state over the session bus 10 000 times in a row: the median
# round trip (budget 1 ms) against a ping of the same program (the bus alone) in the same run,
# and the program's memory before and after. A private bus and settings; Xvfb when there is
# no display.
#   bench/automation_calls.sh [CALLS]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
window_bench "$@"
DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/bus.pid")
export DBUS_SESSION_BUS_ADDRESS
trap 'kill "$(cat "$work/bus.pid")" 2>/dev/null || true; stop_own_sound_server; rm -rf "$work"' EXIT
build/lectavox &
program=$!
build/lectavox_automation_calls "${1:-10000}"
gdbus call --session --dest com.quillontech.Lectavox --object-path /com/quillontech/Lectavox \
  --method com.quillontech.Lectavox.ILectavoxIntf.Shutdown >/dev/null
wait $program
