# Shared by the side-by-side benchmark scripts (sourced, not run).

# best CMD... — runs the command $runs times and prints its best wall time in seconds.
best() {
  local best=""
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s.%N); "$@" >/dev/null 2>&1; t1=$(date +%s.%N)
    best=$(python3 -c "t=$t1-$t0; b='$best'; print(t if not b else min(t, float(b)))")
  done
  echo "$best"
}

# best_pair "OURS..." "PEER..." — runs the two commands turn about, $runs times each, and
# prints the best time of each ("OURS PEER"): a slow spell of the machine hits both alike.
best_pair() {
  local ours="" peer=""
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s.%N); eval "$1" >/dev/null 2>&1; t1=$(date +%s.%N)
    ours=$(python3 -c "t=$t1-$t0; b='$ours'; print(t if not b else min(t, float(b)))")
    t0=$(date +%s.%N); eval "$2" >/dev/null 2>&1; t1=$(date +%s.%N)
    peer=$(python3 -c "t=$t1-$t0; b='$peer'; print(t if not b else min(t, float(b)))")
  done
  echo "$ours $peer"
}

# ensure_sound_server WORKDIR — starts a PulseAudio server with a null sink when
# none answers; sets own_pulse so that stop_own_sound_server can end it.
ensure_sound_server() {
  if ! pactl info >/dev/null 2>&1; then
    export XDG_RUNTIME_DIR="$1/run"; mkdir -m700 "$XDG_RUNTIME_DIR"
    pulseaudio -D -n --exit-idle-time=-1 --disable-shm --load=module-native-protocol-unix \
      --load="module-null-sink sink_name=nullsink sink_properties=device.description=NullSink" \
      --load=module-always-sink --log-target="file:$1/pa.log"
    own_pulse=1
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  fi
}
stop_own_sound_server() {
  if [[ -n "${own_pulse:-}" ]]; then pulseaudio --kill >/dev/null 2>&1 || true; fi
}

# work_dir_with_sound_server — sets $work to a fresh folder, starts a sound
# server when none answers, and removes both when the script exits.
work_dir_with_sound_server() {
  work=$(mktemp -d)
  trap 'stop_own_sound_server; rm -rf "$work"' EXIT
  ensure_sound_server "$work"
}

# prose FILE BYTES [SEED] — English prose of varied sentences from a fixed seed, so every run
# reads the same text.
prose() {
  python3 - "$1" "$2" "${3:-7}" <<'PY'
import random, sys
random.seed(int(sys.argv[3]))
subjects = ["The reader", "Our neighbour", "A quiet engineer", "The old library", "Every morning train",
            "The committee", "A small river", "The museum guide", "Her brother", "The weather report"]
verbs = ["describes", "remembers", "carries", "follows", "explains", "questions", "announces", "welcomes"]
objects = ["the long history of the valley", "a letter from nineteen twelve", "the price of bread and milk",
           "seven reasons to travel slowly", "the sound of distant bells", "an unfinished chapter",
           "the results of the spring survey", "a map of the northern coast"]
tails = ["before the sun goes down.", "with remarkable patience.", "as the crowd grows restless.",
         "in the second paragraph.", "while the kettle boils.", "for the third time this week."]
out, size = [], 0
while size < int(sys.argv[2]):
    para = " ".join(f"{random.choice(subjects)} {random.choice(verbs)} {random.choice(objects)} {random.choice(tails)}"
                    for _ in range(6))
    out.append(para)
    size += len(para) + 2
open(sys.argv[1], "w").write("\n\n".join(out) + "\n")
PY
}

# window_bench ARGS... — for a benchmark of the main window (called with the script's own
# arguments, after cd to the project): builds, starts the script again under Xvfb when there is
# no display, and gives it a fresh $work with a sound server and private settings and data.
window_bench() {
  scripts/build >/dev/null
  [ -n "${DISPLAY:-}" ] || exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
  work_dir_with_sound_server
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work"
}

# A text to MP3 through `lectavox --convert` against a peer command line on the same text, each
# the best of $runs: mp3_against_peer LABEL TEXT QUALITY VOICE KBPS PEER, where PEER (a function)
# writes $work/theirs.mp3 from TEXT. Prints both times, their ratio, the audio each file holds
# (constant bit rate KBPS) and the load average. Needs $work and $runs.
mp3_against_peer() {
  local label=$1 text=$2 quality=$3 voice=$4 kbps=$5 peer=$6
  local name ours theirs
  name=$(basename "$text" .txt)
  mkdir -p "$work/ours"
  ours=$(best build/lectavox --convert "$text" --output "$work/ours" --format mp3 --overwrite \
    --quality "$quality" --voice "$voice")
  theirs=$(best "$peer")
  test -s "$work/ours/$name.mp3" && test -s "$work/theirs.mp3"
  python3 - "$label" "$ours" "$theirs" "$work/ours/$name.mp3" "$work/theirs.mp3" "$kbps" <<'PY'
import os, sys
label, o, t, kbps = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[6])
print(f"{label}: ours {o:.2f} s, theirs {t:.2f} s, ratio {o / t:.3f}")
so, st = os.path.getsize(sys.argv[4]), os.path.getsize(sys.argv[5])
print(f"output: ours {so} bytes ({so * 8 / (kbps * 1000):.0f} s of audio), theirs {st} bytes ({st * 8 / (kbps * 1000):.0f} s)")
PY
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
}
