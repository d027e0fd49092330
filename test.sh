#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a real X server
# (Xvfb), a private session bus and a PulseAudio server on a null sink. The X server
# never resets (it does when its last client leaves, refusing the next one meanwhile).
# Extra arguments go to ctest (for example: ./test.sh -R KeyTree).
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap
scripts/build
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" scripts/run-tests "$@"
