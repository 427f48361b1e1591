#!/usr/bin/env bash
# Whole-process timings seen from outside the program, as the X server sees
# them: an observer (xwatch) starts the program and notes when its main window
# first draws, and what it resident holds once it is idle; or it types keys
# through XTEST and notes when their drawing reached the screen (DAMAGE). Each
# figure comes with its anchor measured the same way in the same run: a bare
# Qt window (bench_bare_window) for the start, a bare QTextEdit holding the
# same text (bench_bare_editor) for the keys.
#
# It runs on the desktop the user has: an X server with a window manager and
# a session bus (for instance the throw-away one of a desktop-session script:
# eval its output first), under LANG=de_DE.UTF-8 unless LANG is given.
#
#   bench/observe.sh start [ROUNDS]        start-up against the bare window
#   bench/observe.sh keys CHARS [ROUNDS]   a typed key with the caret at the end
#                                          of CHARS characters, against the bare
#                                          editor
#   bench/observe.sh undo CHARS [ROUNDS]   an undo after a typed key, caret at
#                                          the end (Ctrl+U in Brivex, Ctrl+Z in
#                                          the bare editor)
#   bench/observe.sh sort LINES            a line sort (F3, its dialog answered
#                                          with Return) right after the text was
#                                          put in, from the answer to the end of
#                                          the drawing
#
# The start-up bench (bench_startup) ends its time inside the program, at the
# end of the main window's first paint; this observer at the X server's
# drawing of that frame, later by the server's own work (and by how busy the
# machine keeps the server). Their memory figures agree.
#
# OBSERVE_KEEP=DIR keeps the observer's own lines of the start rounds (spawn
# to map, first drawing, quiet, memory) in DIR as "app" and "bare".
#
# The observer is not part of this project: its source is taken from
# XWATCH_SRC (default: ../shared/tools/xwatch.c beside the repository) and
# built into the build folder (BUILD, default build) when it is missing or
# older than its source. Its header says how it measures.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$here/build}
[[ $BUILD = /* ]] || BUILD=$here/$BUILD
XWATCH_SRC=${XWATCH_SRC:-$here/../shared/tools/xwatch.c}
export LANG=${LANG_OBSERVED:-de_DE.UTF-8}
export LC_ALL=

die() { echo "observe.sh: $*" >&2; exit 2; }

[ -n "${DISPLAY:-}" ] || die "no DISPLAY: start a desktop first"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || echo "observe.sh: no session bus known (DBUS_SESSION_BUS_ADDRESS)" >&2

xwatch=$BUILD/xwatch
if [ ! -x "$xwatch" ] || [ "$XWATCH_SRC" -nt "$xwatch" ]; then
  [ -f "$XWATCH_SRC" ] || die "no observer source at $XWATCH_SRC (set XWATCH_SRC)"
  cc -O2 -o "$xwatch" "$XWATCH_SRC" -lxcb -lxcb-damage -lxcb-xtest ||
    die "the observer does not build (libxcb-damage0-dev, libxcb-xtest0-dev)"
fi
brivex=$BUILD/brivex
bare=$BUILD/bench_bare_window
bare_editor=$BUILD/bench_bare_editor

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# The program's own folders, filled by a first start, so every timed launch
# is an ordinary start.
export BRIVEX_HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/config/cache
mkdir -p "$BRIVEX_HOME" "$XDG_CONFIG_HOME"

# The median of the numbers on stdin.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "nan" }'; }
# Field $2 of an xwatch line ("map_ms M first_ms F quiet_ms Q rss_kb R exit E").
field() { awk -v k="$2" '{ for (i = 1; i < NF; ++i) if ($i == k) print $(i + 1) }' "$1"; }

first_start() {
  "$xwatch" launch "Brivex v" 500 10000 -- "$brivex" >/dev/null
}

cmd_start() {
  local rounds=${1:-15}
  [ -x "$brivex" ] && [ -x "$bare" ] || die "build brivex and bench_bare_window first"
  first_start
  : >"$work/app" && : >"$work/bare"
  for ((i = 0; i < rounds; ++i)); do
    # Idle memory is read a second after the first frame, when the start
    # has settled (the splash gone, the planner loaded).
    "$xwatch" launch "Brivex v" 1000 10000 -- "$brivex" >>"$work/app"
    "$xwatch" launch "bench_bare_window" 1000 10000 -- "$bare" >>"$work/bare"
  done
  paste -d' ' <(field "$work/app" first_ms) <(field "$work/bare" first_ms) \
    <(field "$work/app" rss_kb) <(field "$work/bare" rss_kb) >"$work/pairs"
  [ -n "${OBSERVE_KEEP:-}" ] && cp "$work/app" "$work/bare" "$OBSERVE_KEEP/" || true
  local a b own ratio rss_a rss_b rss_ratio
  a=$(cut -d' ' -f1 "$work/pairs" | median)
  b=$(cut -d' ' -f2 "$work/pairs" | median)
  own=$(awk '{ print $1 - $2 - 100 }' "$work/pairs" | median)
  ratio=$(awk '{ print $1 / ($2 + 100) }' "$work/pairs" | median)
  rss_a=$(cut -d' ' -f3 "$work/pairs" | median)
  rss_b=$(cut -d' ' -f4 "$work/pairs" | median)
  rss_ratio=$(awk '{ print $3 / $4 }' "$work/pairs" | median)
  echo "first frame, median of $rounds interleaved launches: brivex $a ms, bare window $b ms"
  echo "own cost (brivex - bare - 100 ms timer), median of the pairs: $own ms (goal at most 15)"
  echo "brivex / (bare + 100 ms), median of the pairs: $ratio"
  echo "idle resident memory: brivex $rss_a kB, bare window $rss_b kB, ratio of the pairs $rss_ratio (goal at most 1.5)"
  echo "exit codes: brivex $(field "$work/app" exit | sort -u | tr '\n' ' ')bare $(field "$work/bare" exit | sort -u | tr '\n' ' ')"
}

# Starts "$@" in the background and waits until a window named $1 is there.
start_window() {
  local title=$1
  shift
  "$@" >/dev/null 2>&1 &
  pids+=($!)
  for ((i = 0; i < 600; ++i)); do
    xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  die "no window $title"
}

# Text of CHARS characters in lines of 60 plus a line break, the last line
# shorter; the same for our editor and the bare one.
make_text() {
  awk -v n="$1" 'BEGIN { s = ""; line = "Schilder und Beschriftungen fuer Werbetechnik nach Mass. "; \
    while (length(s) < n) s = s line "\n"; printf "%s", substr(s, 1, n) }' >"$work/text.txt"
}

# Puts the text into the focused editor of window $1 the user's way: the
# clipboard, Ctrl+V, then Ctrl+End for the caret at the end; waits until the
# window is quiet again.
paste_text() {
  local win
  win=$(xdotool search --onlyvisible --name "$1" | head -1)
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  # The clipboard's owner stays in the foreground, so it can be ended after
  # the paste and holds on to none of our output.
  xclip -quiet -selection clipboard -i "$work/text.txt" >/dev/null 2>&1 &
  local owner=$!
  sleep 0.3
  xdotool key --clearmodifiers ctrl+v
  XWATCH_IGNORE_SMALL=1 XWATCH_PRE_QUIET=1000 "$xwatch" keys "$1" 1 0 300 C-End >/dev/null
  kill "$owner" 2>/dev/null || true
  wait "$owner" 2>/dev/null || true
}

# The typing or undo rounds against window $1; prints the median and worst
# of "settled".
rounds_of() {
  local title=$1 rounds=$2 label=$3
  shift 3
  XWATCH_IGNORE_SMALL=1 "$xwatch" keys "$title" "$rounds" 50 100 "$@" >"$work/keys.$label"
  local med worst
  med=$(awk '{ print $6 }' "$work/keys.$label" | median)
  worst=$(awk '{ print $6 }' "$work/keys.$label" | sort -g | tail -1)
  echo "$label: key to the end of its drawing, median $med ms, worst $worst ms ($rounds rounds)"
}

stop_windows() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
}

cmd_keys() {
  local chars=$1 rounds=${2:-40}
  [ -x "$bare_editor" ] || die "build bench_bare_editor first"
  make_text "$chars"
  first_start
  start_window "Brivex v" "$brivex"
  paste_text "Brivex v"
  rounds_of "Brivex v" "$rounds" brivex x
  stop_windows
  start_window "bench_bare_editor" "$bare_editor"
  paste_text "bench_bare_editor"
  rounds_of "bench_bare_editor" "$rounds" bare x
  stop_windows
}

# Undo rounds against window $1 with undo key $2: each round types a key and
# takes it back, and the undo of the pair is timed on the odd rounds; prints
# the median and worst under the label $4.
undo_rounds() {
  local title=$1 undo=$2 rounds=$3 label=$4
  XWATCH_IGNORE_SMALL=1 "$xwatch" keys "$title" $((2 * rounds)) 50 100 x "$undo" >"$work/keys.$label"
  awk 'NR % 2 == 0' "$work/keys.$label" >"$work/keys.$label.only"
  echo "$label: median $(awk '{ print $6 }' "$work/keys.$label.only" | median) ms, worst $(awk '{ print $6 }' "$work/keys.$label.only" | sort -g | tail -1) ms ($rounds rounds)"
}

cmd_undo() {
  local chars=$1 rounds=${2:-20}
  make_text "$chars"
  first_start
  start_window "Brivex v" "$brivex"
  paste_text "Brivex v"
  undo_rounds "Brivex v" C-u "$rounds" undo
  if [ -x "$bare_editor" ]; then
    stop_windows
    start_window "bench_bare_editor" "$bare_editor"
    paste_text "bench_bare_editor"
    undo_rounds "bench_bare_editor" C-z "$rounds" "bare undo"
  fi
  stop_windows
}

cmd_sort() {
  local lines=$1
  awk -v n="$lines" 'BEGIN { srand(7); for (i = 0; i < n; ++i) printf "Zeile %08d\n", int(rand() * 1e8) }' \
    >"$work/text.txt"
  first_start
  start_window "Brivex v" "$brivex"
  paste_text "Brivex v"
  xdotool key F3
  for ((i = 0; i < 100; ++i)); do
    xdotool search --onlyvisible --name '^Sortieren$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  XWATCH_IGNORE_SMALL=1 XWATCH_TIMEOUT=60000 "$xwatch" keys "Brivex v" 1 0 300 Return >"$work/keys.sort"
  echo "sort of $lines lines: $(awk '{ print $6 }' "$work/keys.sort") ms to the end of its drawing"
  stop_windows
}

case "${1:-}" in
start) shift; cmd_start "$@" ;;
keys) shift; cmd_keys "$@" ;;
undo) shift; cmd_undo "$@" ;;
sort) shift; cmd_sort "$@" ;;
*) sed -n '2,/^set -euo/p' "$0" | sed '$d'; exit 2 ;;
esac
