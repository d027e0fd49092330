#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap
scripts/build >&2
if (($# == 0)); then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/lectavox
  fi
  # No display: the main job from the command line, a sample text spoken into an MP3 file.
  mkdir -p out
  echo "run.sh: no display; converting samples/welcome.txt to out/welcome.mp3" >&2
  exec build/lectavox --convert samples/welcome.txt --output out --format mp3
fi
exec build/lectavox "$@"
